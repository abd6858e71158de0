#include "core/maps/map_grids.hpp"

#include <array>
#include <string>
#include <string_view>

#include <fftw3.h>

#include "core/base/io/io_units.hpp"
#include "core/blocks/module_data.hpp"
#include "core/maps/fft_grid.hpp"
#include "core/maps/fft_plans.hpp"
#include "core/maps/fourier_grid.hpp"
#include "core/maps/grid_choice.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

RealGrid DensityMap;
RealGrid SecondDensityMap;
RealGrid EdmWorkMap;
ComplexGrid MapTransform;
RealGrid AuxiliaryMap;
RealGrid TestMap1;
RealGrid TestMap2;
RealGrid TestMap3;
RealGrid TestMap4;
RealGrid FourierMap;
ComplexGrid FourierTransform;
Array<int, 1> SkeletonPoints;
RealGrid SkeletonGrid;
Array<double, 1> ClusterStepDistance;
Array<int, 1> ClusterStepFirst;
Array<int, 1> ClusterStepSecond;
Array<int, 1> ClusterItemIndex;
Array<double, 1> ClusterItemValue;

namespace {

int simulated_failure_countdown = 0;

// The message on standard output, then the fatal stop with the block's own text.
[[noreturn]] void StopMapBlock(std::string_view message, std::string_view stop_text) {
  UnitWriteLine(6, " " + std::string(message));
  FatalStop(stop_text);
}

constexpr std::string_view kOneBlank = " ";
constexpr std::string_view kAllocationStop = " Allocation error";
constexpr std::string_view kMisspeltAllocationStop = " Allcation error";

// Brings a real grid to the extents of size (a grid of other extents is made anew); false when
// memory runs out.
bool FollowGrid(RealGrid& grid, const FFT_GRID_SIZE_TYPE& size) {
  if (grid.allocated() && grid.has_extents(size.nx, size.ny, size.nz)) return true;
  return grid.allocate(size.nx, size.ny, size.nz);
}

// The half-complex transform grid of a real grid on size: nx/2 + 1 values along the first axis.
bool FollowTransformGrid(ComplexGrid& grid, const FFT_GRID_SIZE_TYPE& size) {
  const long first = size.nx > 0 ? size.nx / 2 + 1 : 0;
  if (grid.allocated() && grid.has_extents(first, size.ny, size.nz)) return true;
  return grid.allocate(first, size.ny, size.nz);
}

}  // namespace

void* AllocateGridStorage(std::size_t bytes) {
  if (simulated_failure_countdown > 0 && --simulated_failure_countdown == 0) return nullptr;
  return fftwf_malloc(bytes);
}

void FreeGridStorage(void* p) { fftwf_free(p); }

void SimulateGridAllocationFailure(int n) { simulated_failure_countdown = std::max(n, 0); }

void AllocMappa(int mode) {
  if (mode != kAllocate) {
    for (RealGrid* g : {&DensityMap, &SecondDensityMap, &EdmWorkMap, &AuxiliaryMap}) g->deallocate();
    MapTransform.deallocate();
    return;
  }
  // Every grid of the pass is tried before a failure is reported. The contents are cleared on
  // every call, so a grid left from another FFT grid is made anew rather than kept at the wrong
  // size under plans and loops of the new one.
  bool ok = FollowGrid(DensityMap, FFTGridSize);
  ok = FollowGrid(SecondDensityMap, FFTGridSize) && ok;
  ok = FollowGrid(EdmWorkMap, FFTGridSize) && ok;
  ok = FollowTransformGrid(MapTransform, FFTGridSize) && ok;
  if (GridSpacingMode == 0) {
    ok = FollowGrid(AuxiliaryMap, FFTGridSize) && ok;
    if (AuxiliaryMap.allocated()) AuxiliaryMap.fill(0.0f);
  }
  if (!ok) StopMapBlock("Map Allocation Error", kOneBlank);
  for (RealGrid* g : {&DensityMap, &SecondDensityMap, &EdmWorkMap}) g->fill(0.0f);
  MapTransform.fill({0.0f, 0.0f});
  DestroyCachedFFTPlans();
}

void AllocMaptest(int mode) {
  const std::array<RealGrid*, 4> grids{&TestMap1, &TestMap2, &TestMap3, &TestMap4};
  if (mode != kAllocate) {
    for (RealGrid* g : grids) g->deallocate();
    return;
  }
  bool ok = true;
  for (RealGrid* g : grids) ok = FollowGrid(*g, FFTGridSize) && ok;
  if (!ok) StopMapBlock("Maptest Allocation Error", kMisspeltAllocationStop);
  for (RealGrid* g : grids) g->fill(0.0f);
}

void AllocMaps(int mode) {
  // The state of FourierMap stands for the pair.
  if (mode != kAllocate) {
    if (!FourierMap.allocated()) return;
    FourierMap.deallocate();
    FourierTransform.deallocate();
    return;
  }
  if (FourierMap.allocated()) return;
  const bool ok = FollowGrid(FourierMap, FourierGridSize) && FollowTransformGrid(FourierTransform, FourierGridSize);
  if (!ok) StopMapBlock("Map Allocation Error", kAllocationStop);
}

void AllocSkeleton(int mode) {
  const std::array<BlockMember, 1> points{BlockMember(SkeletonPoints, std::array<Extent, 1>{kCount1})};
  if (mode != kAllocate) {
    ReleaseBlockMembers(points);
    SkeletonGrid.deallocate();
    return;
  }
  const std::array<long, 1> counts{FFTGridPointCount()};
  const int failures = TryAllocateMissingMembers(points, counts);
  const bool ok = SkeletonGrid.allocated() || SkeletonGrid.allocate(FFTGridSize.nx, FFTGridSize.ny, FFTGridSize.nz);
  if (failures != 0 || !ok) StopMapBlock("Skeleton Allocation Error", kAllocationStop);
}

void AllocClusterArrays(int mode, int n) {
  const std::array<BlockMember, 5> members{
      BlockMember(ClusterStepDistance, std::array<Extent, 1>{kCount1}),
      BlockMember(ClusterStepFirst, std::array<Extent, 1>{kCount1}),
      BlockMember(ClusterStepSecond, std::array<Extent, 1>{kCount1}),
      BlockMember(ClusterItemIndex, std::array<Extent, 1>{kCount2}),
      BlockMember(ClusterItemValue, std::array<Extent, 1>{kCount2}),
  };
  if (mode != kAllocate) {
    ReleaseBlockMembers(members);
    return;
  }
  const std::array<long, 2> counts{static_cast<long>(n) - 1, n};
  if (TryAllocateMissingMembers(members, counts) != 0)
    StopMapBlock("ClusterArrays Allocation Error", kMisspeltAllocationStop);
  ZeroBlockMembers(members);
}

void AllocMap3D(RealGrid& grid, int e1, int e2, int e3, int mode) {
  if (mode != kAllocate) {
    grid.deallocate();
    return;
  }
  if (grid.allocated()) return;
  if (!grid.allocate(e1, e2, e3)) StopMapBlock("Map Allocation Error", kAllocationStop);
}

namespace {
const StartValue kStartValues[] = {SkeletonPoints,   ClusterStepDistance, ClusterStepFirst,           ClusterStepSecond,
                                   ClusterItemIndex, ClusterItemValue,    simulated_failure_countdown};
}  // namespace

void ResetMapGrids() {
  for (RealGrid* grid : {&DensityMap, &SecondDensityMap, &EdmWorkMap, &AuxiliaryMap, &TestMap1, &TestMap2, &TestMap3,
                         &TestMap4, &FourierMap, &SkeletonGrid}) {
    grid->deallocate();
  }
  MapTransform.deallocate();
  FourierTransform.deallocate();
  RestoreStartValues(kStartValues);
}

}  // namespace ket
