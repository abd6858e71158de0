// Allowed origin translations of the current space group: the origin shifts that keep its
// operators in the form the program uses, so that phase sets or maps differing only by such a
// shift describe the same structure.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kMaxAllowedOrigins = 32;
// Component values that mark a direction in which the origin floats (any value is allowed).
constexpr float kFloatingOrigin = 128.0f;
constexpr float kPolarOrigin = 256.0f;

struct ALLOWED_ORIGINS_TYPE {
  int AllowedOriginCount = 0;
  // Components of origin k as fractions of the cell edges, or a floating mark.
  FixedArray<float, kMaxAllowedOrigins> AllowedOriginX;
  FixedArray<float, kMaxAllowedOrigins> AllowedOriginY;
  FixedArray<float, kMaxAllowedOrigins> AllowedOriginZ;
  // 1 when a case of the group's family gave the list, 0 for the standard half-cell list.
  int AllowedOriginsComputed = 0;
  // Per axis, the divisions origin searches use along it: 2, 4, 32, or the floating mark.
  FixedArray<float, 3> OriginSearchDivisions;
  // 1 in the hexagonal cases whose origins include thirds of the cell, read by the phase checks.
  int HexagonalOriginFlag = 0;
};

extern ALLOWED_ORIGINS_TYPE AllowedOrigins;

// Rewrites AllowedOrigins for the current group from its family, lattice, centrosymmetry and polar
// axes; when no case fits, the standard half-cell list with AllowedOriginsComputed 0.
void SetPermissibleOrigins();

// Origin-search divisions along one axis from the largest of its first count components (-9999
// for none): below 0.6 (halves) 2, below 0.9 (thirds, quarters, sixths) 32, below 1 4, and a
// floating mark as it is.
float SearchDivisionsOfAxis(const FixedArray<float, kMaxAllowedOrigins>& list, int count);

// AllowedOrigins back to its definition.
void ResetAllowedOrigins();

}  // namespace ket
