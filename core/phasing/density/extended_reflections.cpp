#include "core/phasing/density/extended_reflections.hpp"

#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"

namespace ket {

namespace {

// Count 1 is the length of the extended list, count 2 the number of observed reflections. The
// group is zeroed and released in this order, vectors 4 and 5 after vector 17.
const BlockMember kExtendedGroup[] = {
    {ExtendedWork1, {kCount1}},  {ExtendedWork2, {kCount1}},  {ExtendedWork3, {kCount1}},
    {ExtendedWork6, {kCount1}},  {ExtendedWork7, {kCount1}},  {ExtendedWork8, {kCount1}},
    {ExtendedWork9, {kCount1}},  {ExtendedWork10, {kCount1}}, {ExtendedWork11, {kCount1}},
    {ExtendedWork12, {kCount1}}, {ExtendedWork13, {kCount1}}, {ExtendedWork14, {kCount1}},
    {ExtendedWork15, {kCount1}}, {ExtendedWork16, {kCount1}}, {ExtendedWork17, {kCount1}},
    {ExtendedWork4, {kCount2}},  {ExtendedWork5, {kCount2}},  {ExtendedWork18, {kCount1}},
    {ExtendedWork19, {kCount1}}, {ExtendedWork20, {kCount1}}, {ExtendedWork21, {kCount1}},
};

}  // namespace

void AllocExtendedReflectionArrays(int mode) {
  if (mode == kAllocate) {
    const int counts[] = {nreflDim, nrefl};
    AllocateBlockMembers(kExtendedGroup, counts, "Riflessi Allocation error");
    ZeroBlockMembers(kExtendedGroup);
  } else {
    ReleaseBlockMembers(kExtendedGroup);
  }
}

}  // namespace ket
