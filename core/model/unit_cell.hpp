// The unit-cell record and the quantities derived from six cell parameters (a, b, c in Angstrom,
// alpha, beta, gamma in degrees): metric tensors, reciprocal cell, volume and the matrices between
// fractional and Cartesian coordinates. Two Cartesian frames are in use: c along z (kept in the
// record, used by the model code) and a along x (used by the structure-file readers and writers).
// Everything is computed in single precision with the degree factor 0.017453294, so that results
// agree bit for bit wherever they are recomputed; for right angles the cosines are about -1.6e-7,
// not 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/base/arrays.hpp"

namespace ket {

// A 3x3 matrix m(row, column), acting on column vectors, stored by columns.
using Matrix33 = FixedArray<float, 3, 3>;
// a, b, c, alpha, beta, gamma.
using CellParameters = std::array<float, 6>;

struct CELL_TYPE {
  CellParameters params = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
  Matrix33 orth = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};    // fractional -> Cartesian, c along z
  Matrix33 fract = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};   // Cartesian -> fractional, c along z
  Matrix33 metric = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};  // direct metric tensor G
  std::array<std::int32_t, 6> spare = {0, 0, 0, 0, 0, 0};  // carried along, never read

  // The record's bound operations.
  CellParameters CellGetParameters() const { return params; }
  Matrix33 CellGetOrthMatrix() const { return orth; }
  Matrix33 CellGetFractMatrix() const { return fract; }
  Matrix33 CellGetMetricTensor() const { return metric; }
  // Rebuilds params and the three matrices as BuildCell does; spare is left alone.
  void CellSetParameters(std::span<const float, 6> cell);
};

// A new record from six parameters (spare words zero).
CELL_TYPE BuildCell(std::span<const float, 6> cell);
void CellSetParameters(CELL_TYPE& record, std::span<const float, 6> cell);

// Direct metric tensor G (Angstrom^2), all nine elements.
Matrix33 MetricTensor(std::span<const float, 6> cell);
// Reciprocal metric tensor G* (Angstrom^-2).
Matrix33 ReciprocalMetricTensor(std::span<const float, 6> cell);
// a*, b*, c*, cos alpha*, cos beta*, cos gamma* (cosines, not angles).
std::array<float, 6> ReciprocalCell(std::span<const float, 6> cell);
// V = sqrt(det G).
float CellVolume(std::span<const float, 6> cell);
// c along z, y along b*, a in the xz plane.
Matrix33 OrthMatrixCz(std::span<const float, 6> cell);
Matrix33 FractMatrixCz(std::span<const float, 6> cell);
// a along x, b in the xy plane, z along c*.
Matrix33 OrthMatrixAx(std::span<const float, 6> cell);
Matrix33 FractMatrixAx(std::span<const float, 6> cell);
float Determinant3x3(const Matrix33& m);

}  // namespace ket
