#include "core/model/geometry/zmatrix_rows.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/services/run_values.hpp"

namespace ket {
namespace {

using Vec = FixedArray<float, 3>;

Vec Column(const Array<float, 2>& points, int i) {
  Vec v;
  for (int k = 1; k <= 3; ++k) v(k) = points(k, i);
  return v;
}

Vec Minus(const Vec& a, const Vec& b) {
  Vec d;
  for (int k = 1; k <= 3; ++k) d(k) = a(k) - b(k);
  return d;
}

float Dot(const Vec& a, const Vec& b) { return a(1) * b(1) + a(2) * b(2) + a(3) * b(3); }

Vec Cross(const Vec& a, const Vec& b) {
  Vec c;
  c(1) = a(2) * b(3) - a(3) * b(2);
  c(2) = a(3) * b(1) - a(1) * b(3);
  c(3) = a(1) * b(2) - a(2) * b(1);
  return c;
}

float Length(const Vec& a) { return std::sqrt(Dot(a, a)); }

// The angle at the vertex between the two arms, in degrees.
float AngleAt(const Vec& vertex, const Vec& a, const Vec& b) {
  const Vec u = Minus(a, vertex);
  const Vec w = Minus(b, vertex);
  const float lengths = Length(u) * Length(w);
  if (lengths <= 0.0f) return 0.0f;
  return std::acos(std::clamp(Dot(u, w) / lengths, -1.0f, 1.0f)) * kGeometryDegreesPerRadian;
}

}  // namespace

float TorsionAngleOfPoints(const Vec& p1, const Vec& p2, const Vec& p3, const Vec& p4) {
  constexpr float kLimit = 0.999999f;
  const Vec b1 = Minus(p2, p1);
  const Vec b2 = Minus(p3, p2);
  const Vec b3 = Minus(p4, p3);
  const float l1 = Length(b1), l2 = Length(b2), l3 = Length(b3);
  if (l1 <= 0.0f || l2 <= 0.0f || l3 <= 0.0f) return 0.0f;
  const float c1 = std::clamp(Dot(b1, b2) / (l1 * l2), -kLimit, kLimit);
  const float c2 = std::clamp(Dot(b2, b3) / (l2 * l3), -kLimit, kLimit);
  const float s1 = std::sqrt(1.0f - c1 * c1);
  const float s2 = std::sqrt(1.0f - c2 * c2);
  const float c = std::clamp(Dot(Cross(b1, b2), Cross(b2, b3)) / (l1 * l2 * l2 * l3) / s1 / s2, -kLimit, kLimit);
  const float angle = std::acos(c) * kGeometryDegreesPerRadian;
  return Dot(b1, Cross(b2, b3)) >= 0.0f ? angle : -angle;
}

void InternalCoordinatesOfAtom(const Array<float, 2>& points, int i, int j, int k, int l, float& distance, float& angle,
                               float& torsion) {
  distance = angle = torsion = 0.0f;
  if (j <= 0) return;
  const Vec pi = Column(points, i), pj = Column(points, j);
  distance = Length(Minus(pi, pj));
  if (k <= 0) return;
  const Vec pk = Column(points, k);
  angle = AngleAt(pj, pi, pk);
  if (l <= 0) return;
  torsion = TorsionAngleOfPoints(pi, pj, pk, Column(points, l));
}

}  // namespace ket
