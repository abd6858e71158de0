#include "core/blocks/histogram_arrays.hpp"

#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"

namespace ket {

Array<float> HistoValues;
Array<float, 2> HistoSortTable;
Array<float, 2> HistoPairsA;
Array<float, 2> HistoPairsB;

namespace {
const BlockMember kFirstPair[] = {{HistoValues, {kCount1}}, {HistoSortTable, {4, kCount1}}};
const BlockMember kSecondPair[] = {{HistoPairsA, {2, kCount1}}, {HistoPairsB, {2, kCount1}}};
}  // namespace

void AllocHistoStuff(int mode) {
  if (DataKind != 0) return;
  const bool pairs_due = numbgen > 0;
  if (mode == kAllocate) {
    const long counts[] = {nreflDim};
    int failures = TryAllocateMissingMembers(kFirstPair, counts);
    if (pairs_due) failures += TryAllocateMissingMembers(kSecondPair, counts);
    if (failures != 0)
      StopOnBlockFailure(BlockMessage{"HistoStuff Allocation error ", ReportUnit::kOutputUnit});
    ZeroBlockMembers(kFirstPair);
    if (pairs_due) ZeroBlockMembers(kSecondPair);
  } else {
    const int failures = TryReleaseGatedMembers(kFirstPair, kFirstPair[0]) +
                         TryReleaseGatedMembers(kSecondPair, kSecondPair[0]);
    if (failures != 0) StopOnBlockFailure(BlockMessage{"HistoStuff DeAllocation Error"});
  }
}

void ResetHistoStuff() { ResetBlock({kFirstPair, kSecondPair}); }

}  // namespace ket
