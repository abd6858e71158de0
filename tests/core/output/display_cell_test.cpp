#include "core/output/display_cell.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ket
