// Choice of the FFT grid.
#include "core/maps/fft_grid.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "core/blocks/run_parameters.hpp"

namespace ket {
namespace {

TEST(FFTGrid, NumbersFromTheSpacing) {
  EXPECT_EQ(GridNumberFromSpacing(0.4f, 1.0f / 3.0f, 0, false), 2);  // 1 is not accepted
  EXPECT_EQ(GridNumberFromSpacing(5.0f, 1.0f / 3.0f, 24, true), 50);  // 49 is odd, 50 = 2 5^2
  EXPECT_EQ(GridNumberFromSpacing(7.0f, 1.0f / 3.0f, 0, false), 24);  // 21 = 3 7 and 22, 23 fail
  EXPECT_EQ(GridNumberFromSpacing(7.0f, 1.0f / 3.0f, 0, true), 24);
  // 3^15 is odd and above 2^23, where adding 0.5 to it rounds up to the next even number.
  EXPECT_EQ(GridNumberFromSpacing(14348907.0f, 1.0f, 0, false), 14348907);
}

TEST(FFTGrid, NumbersFromTheResolution) {
  EXPECT_EQ(BestSymmetryGridNumber(13, 2), 14);  // 14 = 2 7: cost 126; 16 costs 128
  EXPECT_EQ(BestSymmetryGridNumber(13, 4), 16);
  EXPECT_EQ(BestSymmetryGridNumber(61, 6), 72);  // 72 x 12 = 864 beats 66 x 16 = 1056
  EXPECT_EQ(BestSymmetryGridNumber(5, 0), 0);
}

TEST(FFTGrid, SpacingRule) {
  FFTGridInputs in;
  in.edges = {10.0f, 10.0f, 10.0f};
  in.resolution = 1.0f;
  float spacing = 0.0f;
  FFT_GRID_SIZE_TYPE grid;
  ChooseFFTGridFrom(in, spacing, 0, grid);
  EXPECT_FLOAT_EQ(spacing, 1.0f / 3.0f);
  EXPECT_EQ(grid.nx, 30);
  EXPECT_EQ(grid.nz, 30);
  in.effective_resolution = 2.0f;
  ChooseFFTGridFrom(in, spacing, 0, grid);
  EXPECT_FLOAT_EQ(spacing, 0.25f);
  EXPECT_EQ(grid.nx, 40);
  spacing = -0.5f;  // a fixed spacing asked for
  ChooseFFTGridFrom(in, spacing, 0, grid);
  EXPECT_FLOAT_EQ(spacing, 0.5f);
  EXPECT_EQ(grid.nx, 20);
  spacing = 0.0f;
  in.data_kind = 1;
  in.s2max = 0.25f;  // d = 1
  ChooseFFTGridFrom(in, spacing, 2, grid);
  EXPECT_FLOAT_EQ(spacing, 0.9f);
}

TEST(FFTGrid, PeakSearchMetric) {
  const CellRecord saved = WorkingCell;
  const float resolution = DataResolution;
  WorkingCell(1) = 10.0f;
  WorkingCell(2) = 10.0f;
  WorkingCell(3) = 20.0f;
  WorkingCell(4) = WorkingCell(5) = WorkingCell(6) = 90.0f;
  DataResolution = 1.5f;
  float d2 = 0.0f;
  SetScaledCellMetric(d2);
  EXPECT_FLOAT_EQ(d2, 0.7225f);
  EXPECT_FLOAT_EQ(MapGridSpacing, 0.5f);
  EXPECT_NEAR(PeakSearchMetric.metric[2][2], 400.0f, 1e-3f);
  EXPECT_NEAR(PeakSearchMetric.merge_limits[2], 0.85f / 20.0f, 1e-6f);
  const auto& o = PeakSearchMetric.offsets;
  EXPECT_EQ(o[0], (std::array<int, 3>{-1, 0, -1}));
  EXPECT_EQ(o[5], (std::array<int, 3>{-1, -1, 0}));
  EXPECT_EQ(o[9], (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(o[18], (std::array<int, 3>{1, 0, 1}));
  WorkingCell = saved;
  DataResolution = resolution;
}

TEST(FFTGrid, FactoredChooserRaisesTheSpacing) {
  const CellRecord saved = WorkingCell;
  const float high = HighResolutionLimit;
  WorkingCell(1) = WorkingCell(2) = WorkingCell(3) = 100.0f;
  WorkingCell(4) = WorkingCell(5) = WorkingCell(6) = 90.0f;
  HighResolutionLimit = 2.0f;
  MapGridSpacing = 0.25f;
  FFTGridSwitches.grid_from_resolution = 0;
  ChooseFFTGridFactored();
  EXPECT_NEAR(MapGridSpacing, 0.35f, 1e-5f);  // 100 / 0.33 is still above 300
  EXPECT_EQ(FFTGridSize.nx % 2, 0);
  EXPECT_GE(FFTGridSize.nx, 101);  // 2 floor(100 / 2) + 1 from the resolution
  WorkingCell = saved;
  HighResolutionLimit = high;
}

}  // namespace
}  // namespace ket
