#include "core/blocks/rfac_matrix.hpp"

#include "core/blocks/module_data.hpp"

namespace ket {

Array<float, 3> TrialTable;
Array<float, 3> TrialTableCopy;
int TrialSlotCount = 0;
int TrialBlockCount = 0;

namespace {
const BlockMember kRfacMatrix[] = {{TrialTable, {kTrialRecordLength, kCount1, kCount2}},
                                   {TrialTableCopy, {kTrialRecordLength, kCount1, kCount2}}};
constexpr BlockMessage kAllocationError{"RfacMatrix Allocation Error", ReportUnit::kOutputUnit};
constexpr BlockMessage kReleaseError{"RfacMatrix DeAllocation Error", ReportUnit::kOutputUnit};
}  // namespace

void AllocRfacMatrix(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {TrialSlotCount, TrialBlockCount};
    RenewBlockMembers(kRfacMatrix, counts, kAllocationError, kReleaseError);
  } else {
    ReleaseGatedMembers(kRfacMatrix, kRfacMatrix[0], kReleaseError);
  }
}

namespace {
const StartValue kStartValues[] = {TrialSlotCount, TrialBlockCount};
}  // namespace

void ResetRfacMatrix() { ResetBlock({kRfacMatrix}, kStartValues); }

}  // namespace ket
