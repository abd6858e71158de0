#include "core/blocks/mr_stage_arrays.hpp"

#include <algorithm>

#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/replacement/mr_driver.hpp"

namespace ket {

Array<float, 3> FinalePositions;
Array<float, 2> FinaleScores;
Array<float> FinaleWeights;

Array<float, 2> CaDistance;
Array<float, 2> CaPairScore;
Array<float, 2> CaLinkGeometry;
Array<float, 3> CaLinkCandidates;
Array<int> CaLinkCandidateCount;

namespace {

// Counts: solution slots, copies, retained rotations.
const BlockMember kFinale[] = {
    {FinalePositions, {kCount1, kCount2, 7}},
    {FinaleScores, {kCount1, 2}},
    {FinaleWeights, {kCount3}},
};

// Counts: C-alpha atoms, links (one fewer), candidate points per link.
const BlockMember kModModel[] = {
    {CaDistance, {kCount1, kCount1}},
    {CaPairScore, {kCount1, kCount1}},
    {CaLinkGeometry, {kCount2, 4}},
    {CaLinkCandidates, {kCount2, kCount3, 3}},
    {CaLinkCandidateCount, {kCount2}},
};

}  // namespace

int FinaleSolutionSlots(int solution_count) { return solution_count == 1 ? 2 : std::max(solution_count, 0); }

void AllocFinale(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {FinaleSolutionSlots(MRSolutionCount), MRCurrentCopies, MRRetainedCount};
    AllocateKeptMembers(kFinale, counts, {"Finale Allocation error", ReportUnit::kOutputUnit});
    ZeroBlockMembers(kFinale);
  } else {
    ReleaseGatedMembers(kFinale, kFinale[0], {"Finale DeAllocation Error"});
  }
}

void AllocModModel(int mode) {
  if (mode == kAllocate) {
    // Ten candidate points per reflection, counted in 64 bits so that a large list cannot wrap.
    const long counts[] = {NCA, NCA - 1L, 10L * nreflDim};
    AllocateKeptMembers(kModModel, counts, {"ModModel Allocation error", ReportUnit::kOutputUnit});
    ZeroBlockMembers(kModModel);
  } else {
    ReleaseGatedMembers(kModModel, kModModel[0], {"ModModel DeAllocation Error"});
  }
}

bool StoreCaLinkCandidate(int k, float value, float azimuth, float polar) {
  if (k < 1 || k > CaLinkCandidateCount.size()) return false;
  int& count = CaLinkCandidateCount(k);
  if (count < 0 || count >= CaLinkCandidates.size(2)) return false;
  ++count;
  CaLinkCandidates(k, count, 1) = value;
  CaLinkCandidates(k, count, 2) = azimuth;
  CaLinkCandidates(k, count, 3) = polar;
  return true;
}

void ResetStageArrays() { ResetBlock({kFinale, kModModel}); }

}  // namespace ket
