#include "core/blocks/lsq_tables.hpp"

#include "core/blocks/atomi.hpp"
#include "core/blocks/module_data.hpp"
#include "core/refinement/lsq_control.hpp"

namespace ket {

int LsqOwnerCount = 0;

Array<int, 2> LsqParamTableA;
Array<int, 3> LsqParamLinks;
Array<int> LsqOwnerStart;
Array<int, 2> LsqParamIndex;
Array<int> LsqOwnerValueA;
Array<int> LsqOwnerValueB;
Array<int> LsqOwnerValueC;
Array<int, 2> LsqParamTableB;
Array<float, 2> LsqAtomTable;

namespace {

constexpr BlockMessage kAllocationError{"LsqStuff Allocation Error"};
constexpr BlockMessage kReleaseError{"LsqStuff DeAllocation Error"};

// Count 1 is the owner count n, count 2 n + 1, count 3 the atom capacity.
const BlockMember kMembers[] = {
    {LsqParamTableA, {ParameterCodeCount, kCount1}},
    {LsqParamLinks, {ParameterCodeCount, 3, kCount1}},
    {LsqOwnerStart, {kCount2}},
    {LsqParamIndex, {ParameterCodeCount, kCount1}},
    {LsqOwnerValueA, {kCount1}},
    {LsqOwnerValueB, {kCount1}},
    {LsqOwnerValueC, {kCount1}},
    {LsqParamTableB, {ParameterCodeCount, kCount1}},
    {LsqAtomTable, {ParameterCodeCount, kCount3}},
};

}  // namespace

void AllocLsqStuff(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {LsqOwnerCount, LsqOwnerCount + 1L, AtomCapacity};
    AllocateKeptMembers(kMembers, counts, kAllocationError);
    ZeroBlockMembers(kMembers);
  } else {
    ReleaseGatedMembers(kMembers, kMembers[0], kReleaseError);
  }
}

namespace {
const StartValue kStartValues[] = {LsqOwnerCount};
}  // namespace

void ResetLsqStuff() { ResetBlock({kMembers}, kStartValues); }

}  // namespace ket
