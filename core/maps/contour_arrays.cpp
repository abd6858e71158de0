#include "core/maps/contour_arrays.hpp"

#include "core/blocks/module_data.hpp"
#include "core/maps/fft_grid.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

Array<float, 3> ContourMap;
int ContourPointCapacity = 0;
Array<float, 2> ContourPoints;

namespace {
const BlockMember kMapCont[] = {{ContourMap, {kCount1, kCount2, kCount3}, 0}};
const BlockMember kContorno[] = {{ContourPoints, {4, kCount1}}};

}  // namespace

void AllocMapCont(int mode) {
  if (GuiSessionState == 0) return;
  AllocKeptBlock(mode, kMapCont, FFTGridExtents(), kMapCont, BlockMessage{"MapCont Allocation Error"},
                 BlockMessage{"MapCont DeAllocation Error"});
}

void AllocContorno(int mode) {
  if (GuiSessionState == 0) return;
  ContourPointCapacity = kContourPointCapacity;
  const long counts[] = {ContourPointCapacity};
  AllocKeptBlock(mode, kContorno, counts, kContorno, BlockMessage{"Contorno Allocation Error"},
                 BlockMessage{"Contorno DeAllocation Error"});
}

namespace {
const StartValue kStartValues[] = {ContourPointCapacity};
}  // namespace

void ResetContourArrays() { ResetBlock({kMapCont, kContorno}, kStartValues); }

}  // namespace ket
