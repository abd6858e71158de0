// Choice of the FFT grid.
#include "core/maps/fft_grid.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ket {
namespace {

TEST(FFTGrid, NumbersFromTheSpacing) {
  EXPECT_EQ(GridNumberFromSpacing(0.4f, 1.0f / 3.0f, 0, false), 2);  // 1 is not accepted
  EXPECT_EQ(GridNumberFromSpacing(5.0f, 1.0f / 3.0f, 24, true), 50);  // 49 is odd, 50 = 2 5^2
  EXPECT_EQ(GridNumberFromSpacing(7.0f, 1.0f / 3.0f, 0, false), 24);  // 21 = 3 7 and 22, 23 fail
  EXPECT_EQ(GridNumberFromSpacing(7.0f, 1.0f / 3.0f, 0, true), 24);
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

}  // namespace
}  // namespace ket
