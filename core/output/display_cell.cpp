#include "core/output/display_cell.hpp"

#include "core/base/small_matrix.hpp"

namespace ket {

FixedArray<float, 3, 3> OrthoMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
FixedArray<float, 3, 3> FracMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};

void DeriveOrthoMatrix() {
  float det = 0.0f;
  Invert3x3(FracMatrix, det, OrthoMatrix);
}

}  // namespace ket
