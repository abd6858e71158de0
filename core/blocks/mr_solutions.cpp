#include "core/blocks/mr_solutions.hpp"

#include <algorithm>

#include "core/blocks/module_data.hpp"
#include "core/replacement/mr_input.hpp"

namespace ket {

int FinalSolutionCount = 0;
Array<FinalSolutionRecord> FinalSolution;

namespace {

constexpr BlockMessage kAllocationError{"FinalSolution Allocation error", ReportUnit::kOutputUnit};
constexpr BlockMessage kReleaseError{"FinalSolution DeAllocation Error"};

const BlockMember kVector[] = {{FinalSolution, {kCount1}}};

// Counts: models, copies.
std::array<BlockMember, 3> RecordFields(FinalSolutionRecord& r) {
  return {BlockMember{r.Angles, {3, kCount1, kCount2}}, BlockMember{r.Translation, {3, kCount1, kCount2}},
          BlockMember{r.TrialNumber, {kCount1, kCount2}}};
}

}  // namespace

int MaxModelCopies() {
  const int models = std::min(MRModelCount, kMaxSearchModels);
  if (models < 1) return 0;
  int copies = MRModelCopies(1);
  for (int m = 2; m <= models; ++m) copies = std::max(copies, MRModelCopies(m));
  return std::max(copies, 0);
}

void AllocFinalSolution(int mode) {
  if (mode == kAllocate) {
    // A vector kept from an earlier call keeps its records with their old field extents.
    if (!FinalSolution.allocated()) {
      const long vector_count[] = {FinalSolutionCount};
      int failures = TryAllocateMissingMembers(kVector, vector_count);
      const long counts[] = {MRModelCount, MaxModelCopies()};
      for (FinalSolutionRecord& r : FinalSolution) failures += TryAllocateMissingMembers(RecordFields(r), counts);
      if (failures != 0) StopOnBlockFailure(kAllocationError);
    }
    const long n = std::min<long>(FinalSolutionCount, FinalSolution.size());
    for (long k = 1; k <= n; ++k) ZeroBlockMembers(RecordFields(FinalSolution(k)));
  } else {
    // Releasing the vector frees every record's fields with it.
    ReleaseGatedMembers(kVector, kVector[0], kReleaseError);
  }
}

namespace {
const StartValue kStartValues[] = {FinalSolutionCount};
}  // namespace

void ResetFinalSolution() { ResetBlock({kVector}, kStartValues); }

}  // namespace ket
