#include "core/output/display_cell.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/crystal/cell_metric.hpp"

namespace ket {
namespace {

TEST(DisplayCellTest, OrthoMatrixIsTheInverseOfFracMatrix) {
  // Fractionalisation of a triclinic cell (a along X): upper triangular.
  FracMatrix = {0.4086f, 0.0f, 0.0f, 0.0099f, 0.2884f, 0.0f, 0.1591f, 0.0823f, 0.3163f};
  InvertCellMatrix();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      float sum = 0.0f;
      for (int k = 1; k <= 3; ++k) sum += OrthoMatrix(i, k) * FracMatrix(k, j);
      EXPECT_NEAR(sum, i == j ? 1.0f : 0.0f, 1e-6f) << i << "," << j;
    }
  // A cubic cell of 10 Angstrom.
  FracMatrix = {0.1f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0.1f};
  DeriveOrthoMatrix();
  EXPECT_TRUE(OrthoMatrix == (FixedArray<float, 3, 3>{10, 0, 0, 0, 10, 0, 0, 0, 10}));
}

TEST(DisplayCellTest, DerivedQuantitiesOfCubicAndMonoclinicCells) {
  SetCellDerivedQuantities({10, 10, 10, 90, 90, 90});
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(PackingMargin(i), 0.3f);
    EXPECT_NEAR(ReciprocalCosines(i), 0.0f, 1e-6f);
    EXPECT_NEAR(ReciprocalLengths(i), 0.1f, 1e-6f);
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(OrthoMatrix(i, j), i == j ? 10.0f : 0.0f, 1e-4f);
  }
  EXPECT_NEAR(DisplayCellVolume, 1000.0f, 0.01f);
  // A 4 Angstrom a edge caps the margin at half a cell; b, c and beta of sucrose.
  SetCellDerivedQuantities({4, 8.6638f, 10.8118f, 90, 102.982f, 90});
  EXPECT_FLOAT_EQ(PackingMargin(1), 0.5f);
  EXPECT_NEAR(ReciprocalCosines(2), -std::cos(102.982f * 3.14159265f / 180.0f), 1e-6f);
  EXPECT_NEAR(ReciprocalAngles(2), (180.0f - 102.982f) * 3.14159265f / 180.0f, 1e-5f);
  EXPECT_NEAR(OrthoMatrix(1, 3), 10.8118f * std::cos(102.982f * 3.14159265f / 180.0f), 1e-4f);
  EXPECT_EQ(CellRepeat(1), 1);
}

// The display and the cell metric turn degrees into radians with the same run-wide factor, so
// their reciprocal cosines agree to the bit; the 90-degree angles show a different factor at once.
TEST(DisplayCellTest, ReciprocalCosinesAgreeWithTheCellMetric) {
  const FixedArray<float, 6> cells[] = {{10, 10, 10, 90, 90, 90},
                                        {7.7783f, 8.6638f, 10.8118f, 90, 102.982f, 90},
                                        {5.1f, 6.2f, 7.3f, 81.5f, 97.25f, 112.0f}};
  for (const FixedArray<float, 6>& cell : cells) {
    CellRecord record;
    for (int i = 1; i <= 6; ++i) record(i) = cell(i);
    SetCellFromRecord(record);
    SetCellDerivedQuantities(cell);
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(ReciprocalCosines(i), CellMetric.ClampedReciprocalCosines(i)) << cell(4) << " " << cell(5) << " " << i;
  }
}

}  // namespace
}  // namespace ket
