#include "core/output/display_cell.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/numerics/small_matrix.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

FixedArray<float, 3, 3> OrthoMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
FixedArray<float, 3, 3> FracMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};

float DisplayCellVolume = 0.0f;
FixedArray<float, 3> ReciprocalLengths;
FixedArray<float, 3> ReciprocalCosines;
FixedArray<float, 3> ReciprocalAngles;
FixedArray<float, 3> PackingMargin;
FixedArray<float, 3> DefaultPackingMargin;
FixedArray<int, 3> CellRepeat{1, 1, 1};

void SetCellDerivedQuantities(const FixedArray<float, 6>& cell) {
  for (int i = 1; i <= 3; ++i) {
    PackingMargin(i) = std::min(0.5f, 3.0f / cell(i));
    DefaultPackingMargin(i) = PackingMargin(i);
    CellRepeat(i) = 1;
  }
  const float alpha = cell(4) * DegreesToRadians;
  const float beta = cell(5) * DegreesToRadians;
  const float gamma = cell(6) * DegreesToRadians;
  const float ca = std::cos(alpha), cb = std::cos(beta), cg = std::cos(gamma);
  const float sa = std::sin(alpha), sb = std::sin(beta), sg = std::sin(gamma);
  const float cosines[3] = {(cb * cg - ca) / (sb * sg), (ca * cg - cb) / (sg * sa), (ca * cb - cg) / (sb * sa)};
  for (int i = 1; i <= 3; ++i) {
    ReciprocalCosines(i) = std::clamp(cosines[i - 1], -1.0f, 1.0f);
    ReciprocalAngles(i) = std::acos(ReciprocalCosines(i));
  }
  const float a = cell(1), b = cell(2), c = cell(3);
  DisplayCellVolume = a * b * c * std::sqrt(sa * sa + sb * sb + sg * sg - 2.0f + 2.0f * ca * cb * cg);
  ReciprocalLengths(1) = b * c * sa / DisplayCellVolume;
  ReciprocalLengths(2) = c * a * sb / DisplayCellVolume;
  ReciprocalLengths(3) = a * b * sg / DisplayCellVolume;
  // a along x, b in the xy plane.
  FracMatrix.fill(0.0f);
  FracMatrix(1, 1) = 1.0f / a;
  FracMatrix(1, 2) = -cg / (a * sg);
  FracMatrix(1, 3) = ReciprocalLengths(1) * std::cos(ReciprocalAngles(2));
  FracMatrix(2, 2) = 1.0f / (b * sg);
  FracMatrix(2, 3) = ReciprocalLengths(2) * std::cos(ReciprocalAngles(1));
  FracMatrix(3, 3) = ReciprocalLengths(3);
  DeriveOrthoMatrix();
}

void DeriveOrthoMatrix() {
  float det = 0.0f;
  Invert3x3(FracMatrix, det, OrthoMatrix);
}

namespace {
const StartValue kStartValues[] = {OrthoMatrix,       FracMatrix,           DisplayCellVolume,
                                   ReciprocalLengths, ReciprocalCosines,    ReciprocalAngles,
                                   PackingMargin,     DefaultPackingMargin, CellRepeat};
}  // namespace

void ResetDisplayCell() { RestoreStartValues(kStartValues); }

}  // namespace ket
