// Displacement parameters between the forms of structure files (U in A^2) and of the model
// (dimensionless beta tensor, isotropic B in A^2), and the diffraction angles of reflections.
// Six anisotropic parameters are ordered 11, 22, 33, 12, 13, 23. Single precision, with the
// constants 2 pi^2 = 19.73921, 8 pi^2 = 78.95684 and 180/pi = 57.295776 as 32-bit reals.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "core/base/arrays.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

using AnisoParameters = std::array<float, 6>;

// B = 8 pi^2 U.
float UtoB(float u);
// U = B / (8 pi^2).
float BtoU(float b);
// beta_ij = 2 pi^2 U_ij a*_i a*_j, with a*_i^2 taken from the diagonal of the reciprocal metric
// tensor for i = j and the products of the reciprocal axis lengths otherwise.
AnisoParameters UijToBeta(std::span<const float, 6> u, const Matrix33& gstar, std::span<const float, 3> recip);
// The inverse of UijToBeta, by division.
AnisoParameters BetaToUij(std::span<const float, 6> beta, const Matrix33& gstar, std::span<const float, 3> recip);
// B_eq = 4/3 sum_ij beta_ij G_ij.
float BetaToBeq(std::span<const float, 6> beta, const Matrix33& g);
// True when the tensor is positive definite: positive diagonal terms, every off-diagonal term
// below the geometric mean of its two diagonal terms, and a positive determinant.
bool AnisoAcceptable(std::span<const float, 6> aniso);

// Two-theta (degrees) and (sin theta / lambda)^2 of a reflection with indices h, k, l; two-theta
// is 180 beyond the sphere of reflection.
void ReflectionAngle(int h, int k, int l, const Matrix33& gstar, float wavelength, float& two_theta, float& s2);

// For every record of the list, reads h, k, l as its first three 32-bit integers and writes
// two-theta into its fifth and (sin theta / lambda)^2 into its sixth 32-bit word. Returns false.
template <class Record>
bool ReflectionAngles(Array<Record>& records, std::span<const float, 6> cell, float wavelength) {
  static_assert(sizeof(Record) >= 24 && std::is_trivially_copyable_v<Record>, "six 32-bit words at least");
  const Matrix33 gstar = ReciprocalMetricTensor(cell);
  for (Record& r : records) {
    std::int32_t hkl[3];
    std::memcpy(hkl, &r, sizeof hkl);
    float two_theta = 0.0f;
    float s2 = 0.0f;
    ReflectionAngle(hkl[0], hkl[1], hkl[2], gstar, wavelength, two_theta, s2);
    auto* words = reinterpret_cast<unsigned char*>(&r);
    std::memcpy(words + 16, &two_theta, 4);
    std::memcpy(words + 20, &s2, 4);
  }
  return false;
}

}  // namespace ket
