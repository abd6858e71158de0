// Cell matrices of the structure view: orthogonal coordinates (Angstrom, a along X, b in the XY
// plane) from fractional ones and back. The display geometry, the structure-file writers and
// every reader of the fractionalisation matrix with a along X share these two matrices.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// orthogonal = OrthoMatrix x fractional; stored by columns.
extern FixedArray<float, 3, 3> OrthoMatrix;
// fractional = FracMatrix x orthogonal; always the inverse of OrthoMatrix.
extern FixedArray<float, 3, 3> FracMatrix;

// OrthoMatrix := FracMatrix^-1, cofactors over the determinant expanded along the first row. A cell
// with positive edges and valid angles always gives a nonzero determinant.
void DeriveOrthoMatrix();
// The name under which the cell set-up calls it.
inline void InvertCellMatrix() { DeriveOrthoMatrix(); }

}  // namespace ket
