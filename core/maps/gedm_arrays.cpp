#include "core/maps/gedm_arrays.hpp"

#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/maps/fft_grid.hpp"

namespace ket {

Array<float> GedmVector1;
Array<float> GedmVector2;
Array<float> GedmVector3;
Array<float> GedmVector4;
Array<float> GedmVector5;
Array<float> GedmVector6;
Array<float> GedmVector7;
Array<float> GedmVector8;
Array<float> GedmVector9;
Array<float> GedmVector10;
Array<float, 3> GedmMap;

namespace {
// Counts: the reflection count, then the three grid numbers.
const BlockMember kC_EDM[] = {{GedmVector1, {kCount1}},
                              {GedmVector2, {kCount1}},
                              {GedmVector3, {kCount1}},
                              {GedmVector4, {kCount1}},
                              {GedmVector5, {kCount1}},
                              {GedmVector6, {kCount1}},
                              {GedmVector7, {kCount1}},
                              {GedmVector8, {kCount1}},
                              {GedmVector9, {kCount1}},
                              {GedmVector10, {kCount1}},
                              {GedmMap, {kCount2, kCount3, kCount4}, 0}};
// The release runs from the selection flags on; the first two vectors go after the tenth.
const BlockMember kReleaseOrder[] = {kC_EDM[2], kC_EDM[3], kC_EDM[4], kC_EDM[5], kC_EDM[6], kC_EDM[7],
                                     kC_EDM[8], kC_EDM[9], kC_EDM[0], kC_EDM[1], kC_EDM[10]};
}  // namespace

void AllocC_EDM(int mode) {
  if (mode == kAllocate) {
    const auto grid = FFTGridExtents();
    const long counts[] = {nreflDim, grid[0], grid[1], grid[2]};
    AllocateKeptMembers(kC_EDM, counts, BlockMessage{"C_EDM Allocation Error"});
    ZeroBlockMembers(kC_EDM);
  } else {
    ReleaseGatedMembers(kReleaseOrder, kC_EDM[2], BlockMessage{"C_EDM DeAllocation Error"});
  }
}

void ResetC_EDM() { ResetBlock({kC_EDM}); }

}  // namespace ket
