#include "core/maps/map_grids.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include <fftw3.h>

#include "core/maps/fft_grid.hpp"
#include "core/maps/fft_plans.hpp"
#include "core/maps/fourier_grid.hpp"
#include "core/maps/grid_choice.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

class MapGridsTest : public ::testing::Test {
 protected:
  void SetUp() override { FFTGridSize = {6, 4, 8}; }
};

TEST_F(MapGridsTest, MappaGridsFollowTheFFTGridInFFTWLayout) {
  GridSpacingMode = 1;
  int mode = 1;
  AllocMappa(mode);
  EXPECT_EQ(DensityMap.size(1), 6);
  EXPECT_EQ(DensityMap.size(2), 4);
  EXPECT_EQ(DensityMap.size(3), 8);
  EXPECT_EQ(MapTransform.size(1), 4);  // 6/2 + 1
  EXPECT_FALSE(AuxiliaryMap.allocated());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(DensityMap.data()) % 16, 0u);
  EXPECT_EQ(&DensityMap(1, 0, 0) - &DensityMap(0, 0, 0), 1);
  EXPECT_EQ(&DensityMap(0, 1, 0) - &DensityMap(0, 0, 0), 6);
  EXPECT_EQ(&MapTransform(0, 0, 1) - &MapTransform(0, 0, 0), 16);

  // A single-precision real-to-complex transform of cos(2 pi x) over the grid, with the
  // dimensions handed to the row-major planner as (nz, ny, nx), puts N/2 at h = 1.
  const fftwf_plan plan = fftwf_plan_dft_r2c_3d(8, 4, 6, DensityMap.data(),
                                                reinterpret_cast<fftwf_complex*>(MapTransform.data()), FFTW_ESTIMATE);
  for (long k = 0; k < 8; ++k)
    for (long j = 0; j < 4; ++j)
      for (long i = 0; i < 6; ++i) DensityMap(i, j, k) = static_cast<float>(std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / 6.0));
  fftwf_execute(plan);
  EXPECT_NEAR(MapTransform(1, 0, 0).real(), 96.0f, 1e-3);
  EXPECT_NEAR(MapTransform(0, 0, 0).real(), 0.0f, 1e-3);
  EXPECT_NEAR(std::abs(MapTransform(1, 1, 0)), 0.0f, 1e-3);
  FFTPlanCache[0].Synthesis = plan;

  // A second allocate call keeps the grids, clears them again and drops the cached plans.
  const float* storage = DensityMap.data();
  AllocMappa(mode);
  EXPECT_EQ(DensityMap.data(), storage);
  EXPECT_EQ(DensityMap(2, 1, 3), 0.0f);
  EXPECT_EQ(MapTransform(1, 0, 0), std::complex<float>(0.0f, 0.0f));
  EXPECT_EQ(FFTPlanCache[0].Synthesis, nullptr);

  // Released in grid mode 1: nothing of the auxiliary map to release, and no failure.
  mode = 2;
  AllocMappa(mode);
  EXPECT_FALSE(DensityMap.allocated());
  EXPECT_FALSE(MapTransform.allocated());
}

TEST_F(MapGridsTest, AuxiliaryMapInAutomaticModeAndGridsRemadeForANewGrid) {
  GridSpacingMode = 0;
  int mode = 1;
  AllocMappa(mode);
  EXPECT_TRUE(AuxiliaryMap.allocated());
  // A new grid chosen without a release in between: the grids follow it.
  FFTGridSize = {10, 10, 12};
  AllocMappa(mode);
  EXPECT_EQ(DensityMap.size(), 1200);
  EXPECT_EQ(AuxiliaryMap.size(), 1200);
  EXPECT_EQ(MapTransform.size(1), 6);
  // An FFT grid number of 1 gives a half-complex first extent of 1.
  FFTGridSize = {1, 2, 2};
  AllocMappa(mode);
  EXPECT_EQ(MapTransform.size(1), 1);
}

TEST_F(MapGridsTest, MapsPairKeptWhileItExists) {
  FourierGridSize = {4, 4, 4};
  int mode = 1;
  AllocMaps(mode);
  ASSERT_TRUE(FourierMap.allocated());
  EXPECT_EQ(FourierTransform.size(1), 3);
  FourierMap(1, 2, 3) = 5.0f;
  FourierGridSize = {8, 8, 8};
  AllocMaps(mode);
  EXPECT_EQ(FourierMap(1, 2, 3), 5.0f);
  EXPECT_EQ(FourierMap.size(), 64);
  mode = 2;
  AllocMaps(mode);
  EXPECT_FALSE(FourierTransform.allocated());
  AllocMaps(mode);
  EXPECT_FALSE(FourierMap.allocated());
}

TEST_F(MapGridsTest, SkeletonClusterAndGeneralGrids) {
  int mode = 1;
  AllocSkeleton(mode);
  EXPECT_EQ(SkeletonPoints.size(), 6 * 4 * 8);
  EXPECT_EQ(SkeletonGrid.size(), 6 * 4 * 8);
  int n = 1;
  AllocClusterArrays(mode, n);
  EXPECT_TRUE(ClusterStepDistance.allocated());
  EXPECT_EQ(ClusterStepDistance.size(), 0);
  EXPECT_EQ(ClusterStepSecond.size(), 0);
  ASSERT_EQ(ClusterItemValue.size(), 1);
  EXPECT_EQ(ClusterItemValue(1), 0.0);
  EXPECT_EQ(ClusterItemIndex(1), 0);

  RealGrid grid;
  int e1 = 3, e2 = 0, e3 = -2;
  AllocMap3D(grid, e1, e2, e3, mode);
  EXPECT_TRUE(grid.allocated());
  EXPECT_EQ(grid.size(), 0);
  int release = 2;
  AllocMap3D(grid, e1, e2, e3, release);
  EXPECT_FALSE(grid.allocated());
}

TEST_F(MapGridsTest, AllocationFailuresStopWithTheBlockTexts) {
  int mode = 1;
  SimulateGridAllocationFailure(2);
  EXPECT_EQ(testing_support::OutputOfStop([&] { AllocMappa(mode); }),
            testing_support::StopListing(" Map Allocation Error", " "));
  SimulateGridAllocationFailure(4);
  EXPECT_EQ(testing_support::OutputOfStop([&] { AllocMaptest(mode); }),
            testing_support::StopListing(" Maptest Allocation Error", " Allcation error"));
  FourierGridSize = {4, 4, 4};
  SimulateGridAllocationFailure(1);
  EXPECT_EQ(testing_support::OutputOfStop([&] { AllocMaps(mode); }),
            testing_support::StopListing(" Map Allocation Error", " Allocation error"));
}

}  // namespace
}  // namespace ket
