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

// Cell quantities of the display and of the reflection input, set from the cell by
// SetCellDerivedQuantities.
extern float DisplayCellVolume;                 // cubic Angstrom
extern FixedArray<float, 3> ReciprocalLengths;  // a*, b*, c*
extern FixedArray<float, 3> ReciprocalCosines;  // cos alpha*, cos beta*, cos gamma*, clamped to [-1, 1]
extern FixedArray<float, 3> ReciprocalAngles;   // alpha*, beta*, gamma* in radians
// Fractional margin beyond the cell faces that symmetry packing fills (about 3 A, at most half a
// cell), the copy the packing commands restore it from, and the cells shown along a, b, c.
extern FixedArray<float, 3> PackingMargin;
extern FixedArray<float, 3> DefaultPackingMargin;
extern FixedArray<int, 3> CellRepeat;

// Everything above and both matrices from a, b, c (Angstrom) and alpha, beta, gamma (degrees).
// A degenerate cell (a zero edge, an angle of 0 or 180 degrees) is not checked for.
void SetCellDerivedQuantities(const FixedArray<float, 6>& cell);

// OrthoMatrix := FracMatrix^-1, cofactors over the determinant expanded along the first row. A cell
// with positive edges and valid angles always gives a nonzero determinant.
void DeriveOrthoMatrix();
// The name under which the cell set-up calls it.
inline void InvertCellMatrix() { DeriveOrthoMatrix(); }

// The display cell's matrices, reciprocal values, margins and repeats back to their definitions.
void ResetDisplayCell();

}  // namespace ket
