#include "core/model/geometry/metric_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace ket {

namespace {

// Below this the coordinates carry no uncertainty at all. (A floor of 1e-6 A^2 would drop every
// s.u. under 0.001 A, which precise structures routinely reach, and print their distances as if
// unmeasured.)
constexpr float kSmallestDistanceVariance = 1e-12f;

float QuadraticForm(const Matrix33& g, const float* u, const float* w) {
  float sum = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) sum += u[i - 1] * g(i, j) * w[j - 1];
  }
  return sum;
}

}  // namespace

void MetricDistance(const Matrix33& g, Position p1, Position p2, float& d) {
  const float delta[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
  d = std::sqrt(std::max(QuadraticForm(g, delta, delta), 0.0f));
}

void MetricAngle(const Matrix33& g, Position v, Position p2, Position p3, float& angle) {
  const float u[3] = {p2[0] - v[0], p2[1] - v[1], p2[2] - v[2]};
  const float w[3] = {p3[0] - v[0], p3[1] - v[1], p3[2] - v[2]};
  const float c = QuadraticForm(g, u, w) / (std::sqrt(QuadraticForm(g, u, u)) * std::sqrt(QuadraticForm(g, w, w)));
  angle = std::acos(std::clamp(c, -1.0f, 1.0f));
}

void MetricScalarProduct(const Matrix33& g, Position u, Position w, float& result) {
  result = QuadraticForm(g, u.data(), w.data());
}

// First-order propagation in the axis-scaled frame: d(d)/dx_k = (D_k sqrt(g_kk) / d) sqrt(g_kk)
// for both end points (e.g. Giacovazzo, Fundamentals of Crystallography, ch. 2).
void MetricDistanceEsd(const Matrix33& g, Position p1, Position p2, Position s1, Position s2, float& su) {
  const float delta[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const float d = std::sqrt(std::max(QuadraticForm(g, delta, delta), 0.0f));
  float variance = 0.0f;
  if (d > 0.0f) {
    for (int k = 1; k <= 3; ++k) {
      const float e = delta[k - 1] * std::sqrt(g(k, k)) / d;
      variance += (s1[k - 1] * s1[k - 1] + s2[k - 1] * s2[k - 1]) * g(k, k) * e * e;
    }
  }
  su = (variance < kSmallestDistanceVariance || variance > 1000.0f) ? 0.0f : std::sqrt(variance);
}

// Derivatives of the angle with respect to the end points along the unit arms a and b, and the
// vertex moving against both (the classical propagation of a bond angle, Giacovazzo ch. 2).
void MetricAngleEsd(const Matrix33& g, Position v, Position p2, Position p3, Position sv, Position s2,
                    Position s3, float angle, float& su) {
  su = 0.0f;
  const float u[3] = {p2[0] - v[0], p2[1] - v[1], p2[2] - v[2]};
  const float w[3] = {v[0] - p3[0], v[1] - p3[1], v[2] - p3[2]};
  const float d1_squared = QuadraticForm(g, u, u);
  const float d2_squared = QuadraticForm(g, w, w);
  if (d1_squared <= 0.0f || d2_squared <= 0.0f) return;
  const float d1 = std::sqrt(d1_squared);
  const float d2 = std::sqrt(d2_squared);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  float variance = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    const float root = std::sqrt(g(k, k));
    const float a = u[k - 1] * root / d1;
    const float b = w[k - 1] * root / d2;
    const float t2 = (b + c * a) / (s * d1);
    const float t3 = -(c * b + a) / (s * d2);
    const float tv = -(t2 + t3);
    variance += sv[k - 1] * sv[k - 1] * g(k, k) * tv * tv + s2[k - 1] * s2[k - 1] * g(k, k) * t2 * t2 +
                s3[k - 1] * s3[k - 1] * g(k, k) * t3 * t3;
  }
  if (variance > 0.0f) su = std::sqrt(variance);
}

}  // namespace ket
