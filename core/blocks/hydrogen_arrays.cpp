#include "core/blocks/hydrogen_arrays.hpp"

#include <algorithm>

#include "core/blocks/module_data.hpp"

namespace ket {

int HydroCapacity = 0;

Array<int> HydroCode;
Array<int> HydroRemoved;
Array<float> HydroBondLength;
Array<int> HydroExcluded;
Array<int, 2> HydroHybridTable;
Array<float, 2> HydroGeometry;
Array<int, 2> HydroBonds;
Array<HydroAtomRecord> HydroAtomRecords;

namespace {

const BlockMember kMembers[] = {
    {HydroCode, {kCount1}},
    {HydroRemoved, {kCount1}},
    {HydroBondLength, {kCount1}},
    {HydroExcluded, {kCount1}},
    {HydroHybridTable, {kCount1, 10}},
    {HydroGeometry, {kCount1, 10}},
    {HydroBonds, {12, kCount1}},
    {HydroAtomRecords, {kCount1}},
};

}  // namespace

void SetHydroRecordLabel(HydroAtomRecord& record, std::string_view label) {
  constexpr std::size_t kWidth = sizeof record.label - 1;
  const std::size_t n = std::min(label.size(), kWidth);
  std::fill(std::copy_n(label.begin(), n, record.label), record.label + kWidth, ' ');
  record.label[kWidth] = '\0';
}

void AllocHydroStuff(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {HydroCapacity};
    AllocateKeptMembers(kMembers, counts, {"HydroStuff Allocation Error"});
  } else {
    ReleaseGatedMembers(kMembers, kMembers[0], {"HydroStuff DeAllocation Error"});
  }
}

namespace {
const StartValue kStartValues[] = {HydroCapacity};
}  // namespace

void ResetHydroStuff() { ResetBlock({kMembers}, kStartValues); }

}  // namespace ket
