#include "core/blocks/mr_solution_lists.hpp"

#include <limits>

#include "core/blocks/module_data.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/replacement/mr_driver.hpp"
#include "core/replacement/translation_stage.hpp"

namespace ket {

int SolutionCount = 0;
int TraslaCount = 0;
int TraReflCount = 0;

Array<SolutionRecord> SolutionList;
Array<int> SolutionRank;
Array<float> SolutionScoreKeys;

Array<TranslationRecord> TrialTranslations;
Array<TranslationRecord> KeptTranslations;
Array<float> TranslationScoreKeys;
Array<int> TranslationRank;
Array<float> TraReflAmpA;
Array<float> TraReflAmpB;

namespace {

const BlockMember kSolutions[] = {
    {SolutionList, {kCount1}},
    {SolutionScoreKeys, {kCount1}},
    {SolutionRank, {kCount1}},
};

// Counts: TraslaCount, translation reflections. The records are not cleared; the keys, the
// ranking and the amplitudes are.
const BlockMember kKeptGroup[] = {
    {KeptTranslations, {kCount1}},
    {TranslationScoreKeys, {kCount1}},
    {TranslationRank, {kCount1}},
};
const BlockMember kTrialGroup[] = {
    {TrialTranslations, {kCount1}},
    {TraReflAmpA, {kCount2}},
    {TraReflAmpB, {kCount2}},
};

constexpr BlockMessage kTraslaAllocationError{"AllocaTraslaSolution Allocation error", ReportUnit::kOutputUnit};

// One record per translation-grid point, counted in 64 bits; a grid of more points than a count
// can hold is an allocation failure rather than a wrapped, too small list.
int TranslationGridPoints() {
  const long points =
      static_cast<long>(TranslationGridSize(1)) * TranslationGridSize(2) * TranslationGridSize(3);
  if (points > std::numeric_limits<int>::max()) StopOnBlockFailure(kTraslaAllocationError);
  return static_cast<int>(points);
}

}  // namespace

void AllocSolutions(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {SolutionCount};
    AllocateKeptMembers(kSolutions, counts, {"Solutions Allocation Error"});
    for (SolutionRecord& r : SolutionList) r.TFom = kNoTranslationScore;
  } else {
    ReleaseGatedMembers(kSolutions, kSolutions[0], {"Solutions DeAllocation Error"});
  }
}

void AllocaTraslaSolution(int mode) {
  if (mode == kAllocate) {
    if (MRSingleSolution != 0) {
      TraslaCount = 1;
    } else if (SymmetryData.OperatorCount == 1 && SymmetryData.Centrosymmetric == 0) {
      TraslaCount = MRRetainedCount;
    } else {
      TraslaCount = TranslationGridPoints();
    }
    const long counts[] = {TraslaCount, TraReflCount};
    const int failures = TryAllocateMissingMembers(kTrialGroup, counts) + TryAllocateMissingMembers(kKeptGroup, counts);
    if (failures != 0) StopOnBlockFailure(kTraslaAllocationError);
    ZeroBlockMembers(std::span(kKeptGroup).subspan(1));
    ZeroBlockMembers(std::span(kTrialGroup).subspan(1));
  } else {
    const int failures = TryReleaseGatedMembers(kKeptGroup, kKeptGroup[0]) +
                         TryReleaseGatedMembers(kTrialGroup, kTrialGroup[0]);
    if (failures != 0) StopOnBlockFailure(BlockMessage{"AllocaTraslaSolution DeAllocation Error"});
  }
}

namespace {
const StartValue kStartValues[] = {SolutionCount, TraslaCount, TraReflCount};
}  // namespace

void ResetSolutionLists() { ResetBlock({kSolutions, kKeptGroup, kTrialGroup}, kStartValues); }

}  // namespace ket
