#include "core/maps/correction_arrays.hpp"

#include "core/blocks/module_data.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/maps/fft_grid.hpp"

namespace ket {

Array<float> CorrSampleDistance;
Array<float> CorrSampleDensity;
Array<float, 2> CorrProfileTable;
Array<float, 2> RbcSavedPairsA;
Array<float, 2> RbcSavedPairsB;
Array<float> RbcSavedValues;

namespace {
const BlockMember kGroupA[] = {
    {CorrSampleDistance, {kCount1}}, {CorrSampleDensity, {kCount1}}, {CorrProfileTable, {kCount1, 2}}};
const BlockMember kGroupB[] = {
    {RbcSavedPairsA, {2, kCount1}}, {RbcSavedPairsB, {2, kCount1}}, {RbcSavedValues, {kCount1}}};
constexpr BlockMessage kAllocationError{"CorrMod Allocation Error"};
constexpr BlockMessage kReleaseError{"CorrMod DeAllocation Error"};

void AllocateGroup(std::span<const BlockMember> group, long count) {
  const long counts[] = {count};
  AllocateKeptMembers(group, counts, kAllocationError);
  ZeroBlockMembers(group);
}
}  // namespace

void AllocCorrMod(int mode) {
  if (mode == kAllocate) {
    // The point count is formed in 64 bits: a large grid must not wrap to a small array.
    AllocateGroup(kGroupA, FFTGridPointCount());
  } else if (mode == kAllocateGroupB) {
    AllocateGroup(kGroupB, nrefl);
  } else {
    // Group B is released also after a failure in group A; either failure is reported.
    const int failures_a = TryReleaseGatedMembers(kGroupA, kGroupA[0]);
    const int failures_b = TryReleaseGatedMembers(kGroupB, kGroupB[0]);
    if (failures_a + failures_b != 0) StopOnBlockFailure(kReleaseError);
  }
}

void ResetCorrMod() { ResetBlock({kGroupA, kGroupB}); }

}  // namespace ket
