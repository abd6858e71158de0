#include "core/model/displacement.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/services/run_values.hpp"

namespace ket {

namespace {

constexpr float kEightPiSquared = 78.95684f;
constexpr float kOneOverEightPiSquared = 0.012665147f;
constexpr float kFourThirds = 1.3333334f;

// The six factors beta_ij / U_ij.
std::array<float, 6> BetaFactors(const Matrix33& gstar, std::span<const float, 3> recip) {
  return {kTwoPiSquared * gstar(1, 1), kTwoPiSquared * gstar(2, 2), kTwoPiSquared * gstar(3, 3),
          kTwoPiSquared * recip[0] * recip[1], kTwoPiSquared * recip[0] * recip[2],
          kTwoPiSquared * recip[1] * recip[2]};
}

}  // namespace

float UtoB(float u) { return kEightPiSquared * u; }

float BtoU(float b) { return kOneOverEightPiSquared * b; }

AnisoParameters UijToBeta(std::span<const float, 6> u, const Matrix33& gstar, std::span<const float, 3> recip) {
  // 2 pi^2 U_ij a*_i a*_j, multiplied in this order.
  return {kTwoPiSquared * u[0] * gstar(1, 1), kTwoPiSquared * u[1] * gstar(2, 2), kTwoPiSquared * u[2] * gstar(3, 3),
          kTwoPiSquared * u[3] * recip[0] * recip[1], kTwoPiSquared * u[4] * recip[0] * recip[2],
          kTwoPiSquared * u[5] * recip[1] * recip[2]};
}

AnisoParameters BetaToUij(std::span<const float, 6> beta, const Matrix33& gstar, std::span<const float, 3> recip) {
  const std::array<float, 6> f = BetaFactors(gstar, recip);
  AnisoParameters u;
  for (std::size_t k = 0; k < 6; ++k) u[k] = beta[k] / f[k];
  return u;
}

float BetaToBeq(std::span<const float, 6> beta, const Matrix33& g) {
  return kFourThirds * (beta[0] * g(1, 1) + beta[1] * g(2, 2) + beta[2] * g(3, 3) + 2.0f * beta[3] * g(1, 2) +
                        2.0f * beta[4] * g(1, 3) + 2.0f * beta[5] * g(2, 3));
}

bool AnisoAcceptable(std::span<const float, 6> aniso) {
  const float b11 = aniso[0];
  const float b22 = aniso[1];
  const float b33 = aniso[2];
  const float b12 = aniso[3];
  const float b13 = aniso[4];
  const float b23 = aniso[5];
  if (b11 <= 0.0f || b22 <= 0.0f || b33 <= 0.0f) return false;
  if (b12 * b12 >= b11 * b22 || b13 * b13 >= b11 * b33 || b23 * b23 >= b22 * b33) return false;
  const double det = static_cast<double>(b11) * (static_cast<double>(b22) * b33 - static_cast<double>(b23) * b23) -
                     static_cast<double>(b12) * (static_cast<double>(b12) * b33 - static_cast<double>(b23) * b13) +
                     static_cast<double>(b13) * (static_cast<double>(b12) * b23 - static_cast<double>(b22) * b13);
  return det > 0.0;
}

void ReflectionAngle(int h, int k, int l, const Matrix33& gstar, float wavelength, float& two_theta, float& s2) {
  const float x[3] = {static_cast<float>(h), static_cast<float>(k), static_cast<float>(l)};
  float q = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) q += x[i - 1] * gstar(i, j) * x[j - 1];
  }
  s2 = q * 0.25f;
  two_theta = 2.0f * std::asin(std::min(1.0f, std::sqrt(s2) * wavelength)) * RadToDeg;
}

}  // namespace ket
