#include "core/model/geometry.hpp"

#include <algorithm>
#include <cmath>

#include <limits>

#include "core/crystal/cell_metric.hpp"
#include "core/base/numerics/small_matrix.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

namespace {

// u^T G v, summed as u1 (G11 v1 + G12 v2 + G13 v3) + u2 (...) + u3 (...).
float MetricProduct(const float* u, const Matrix33& g, const float* v) {
  return u[0] * (g(1, 1) * v[0] + g(1, 2) * v[1] + g(1, 3) * v[2]) +
         u[1] * (g(2, 1) * v[0] + g(2, 2) * v[1] + g(2, 3) * v[2]) +
         u[2] * (g(3, 1) * v[0] + g(3, 2) * v[1] + g(3, 3) * v[2]);
}

float Dot(const float* u, const float* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

float Length(const float* u) { return std::sqrt(Dot(u, u)); }

Vec3 Difference(Position p, Position q) { return {p[0] - q[0], p[1] - q[1], p[2] - q[2]}; }

// First min(1, c), then max(-1, .), written so that a NaN from a zero-length arm passes through.
float ClampCosine(float c) {
  if (c > 1.0f) return 1.0f;
  if (c < -1.0f) return -1.0f;
  return c;
}

float AngleBetween(const Vec3& u, const Vec3& v, const Matrix33* g) {
  const float uv = g ? MetricProduct(u.data(), *g, v.data()) : Dot(u.data(), v.data());
  const float uu = g ? MetricProduct(u.data(), *g, u.data()) : Dot(u.data(), u.data());
  const float vv = g ? MetricProduct(v.data(), *g, v.data()) : Dot(v.data(), v.data());
  return std::acos(ClampCosine(uv / (std::sqrt(uu) * std::sqrt(vv))));
}

// Steps 1 to 5 of the nearest-image search: on each axis the difference reduced toward zero (f,
// -1 < f < 1) and its neighbour on the other side of zero (g = f + 1 for f <= 0, else f - 1).
// Candidate k (1..8) takes g on the axes whose bit of k - 1 = 4 bx + 2 by + bz is set; the
// smallest w^T G w wins, the lower k on ties.
float NearestCellImage(Position p1, Position p2, const Matrix33& g, Vec3& best) {
  float f[3];
  float alt[3];
  for (int i = 0; i < 3; ++i) {
    const float d = p2[static_cast<std::size_t>(i)] - p1[static_cast<std::size_t>(i)];
    f[i] = d - std::trunc(d);
    alt[i] = f[i] <= 0.0f ? f[i] + 1.0f : f[i] - 1.0f;
  }
  float qbest = 0.0f;
  for (int k = 1; k <= 8; ++k) {
    const int bits = k - 1;
    const Vec3 w = {(bits & 4) ? alt[0] : f[0], (bits & 2) ? alt[1] : f[1], (bits & 1) ? alt[2] : f[2]};
    const float q = MetricProduct(w.data(), g, w.data());
    if (k == 1 || q < qbest) {
      qbest = q;
      best = w;
    }
  }
  return std::sqrt(qbest);
}

}  // namespace

float FracDistance(Position p1, Position p2, const Matrix33& g) {
  const Vec3 d = Difference(p1, p2);
  return std::sqrt(MetricProduct(d.data(), g, d.data()));
}

float CartDistance(Position p1, Position p2) { return Length(Difference(p1, p2).data()); }

float OrthDifference(Position p1, Position p2, const Matrix33& m) {
  const Vec3 d = Difference(p2, p1);
  Vec3 w;
  MatVecMul3(std::span<const float, 9>(m.data(), 9), d, w);
  return Length(w.data());
}

float FracAngle(Position p1, Position p2, Position p3, const Matrix33& g) {
  return AngleBetween(Difference(p1, p2), Difference(p3, p2), &g);
}

float CartAngle(Position p1, Position p2, Position p3) {
  return AngleBetween(Difference(p1, p2), Difference(p3, p2), nullptr);
}

void NearestCellImageDistance(Position p1, Position p2, const Matrix33& g, float& distance,
                              std::span<float, 3> difference) {
  Vec3 w;
  distance = NearestCellImage(p1, p2, g, w);
  std::copy(w.begin(), w.end(), difference.begin());
}

float NearestCellImageLength(Position p1, Position p2, const Matrix33& g) {
  Vec3 w;
  return NearestCellImage(p1, p2, g, w);
}

// Image of p under operator k of the expanded list: R(k) p + T(k).
Vec3 OperatorImage(int k, Position p) {
  Vec3 y;
  for (int i = 1; i <= 3; ++i) {
    float sum = 0.0f;
    for (int j = 1; j <= 3; ++j) sum += static_cast<float>(SymmetryData.Rotation(k, i, j)) * p[static_cast<std::size_t>(j - 1)];
    y[static_cast<std::size_t>(i - 1)] = sum + SymmetryData.Translation(k, i);
  }
  return y;
}

void NearestSymmetryImage(Position p1, Position p2, const Matrix33& g, float& distance, std::span<float, 3> position) {
  distance = std::numeric_limits<float>::max();
  Vec3 best = {0.0f, 0.0f, 0.0f};
  for (int k = 1; k <= SymmetryData.FullOperatorCount; ++k) {
    Vec3 w;
    const float d = NearestCellImage(p1, OperatorImage(k, p2), g, w);
    if (d < distance) {
      distance = d;
      best = w;
    }
  }
  for (std::size_t i = 0; i < 3; ++i) position[i] = p1[i] + best[i];
}

void GenerateSymEquivalents(Position p, Array<float, 2>& positions) {
  for (int k = 1; k <= SymmetryData.FullOperatorCount; ++k) {
    const Vec3 y = OperatorImage(k, p);
    for (int i = 1; i <= 3; ++i) positions(i, k) = y[static_cast<std::size_t>(i - 1)];
  }
}

void UniqueSymEquivalents(Position p, Array<float, 2>& positions, int& count) {
  count = 0;
  const FixedArray<float, 3> x{p[0], p[1], p[2]};
  const int signs = SymmetryData.Centrosymmetric == 1 ? 2 : 1;
  for (int m = 1; m <= SymmetryData.LatticePointCount; ++m) {
    for (int sign = 1; sign <= signs; ++sign) {
      const float s = sign == 1 ? 1.0f : -1.0f;
      for (int k = 1; k <= SymmetryData.OperatorCount; ++k) {
        FixedArray<float, 3> candidate;
        ApplySymOp(x, k, s, candidate, m);
        bool near = false;
        for (int l = 1; l <= count && !near; ++l) {
          const FixedArray<float, 3> kept{positions(1, l), positions(2, l), positions(3, l)};
          float d = 0.0f;
          FixedArray<float, 3> vector;
          ShortestLatticeDistance(candidate, kept, d, vector);
          near = d < 0.3f;
        }
        if (near) continue;
        ++count;
        for (int i = 1; i <= 3; ++i) positions(i, count) = candidate(i);
      }
    }
  }
}

std::array<float, 6> MetricCoefficients(std::span<const float, 6> cell) {
  const float a = cell[0];
  const float b = cell[1];
  const float c = cell[2];
  return {a * a,
          b * b,
          c * c,
          2.0f * b * c * std::cos(cell[3] * DegToRad),
          2.0f * a * c * std::cos(cell[4] * DegToRad),
          2.0f * a * b * std::cos(cell[5] * DegToRad)};
}

float FracDistanceByCoefficients(Position p1, Position p2, std::span<const float, 6> m) {
  const Vec3 d = Difference(p1, p2);
  return std::sqrt(d[0] * d[0] * m[0] + d[1] * d[1] * m[1] + d[2] * d[2] * m[2] + d[0] * d[1] * m[5] +
                   d[0] * d[2] * m[4] + d[1] * d[2] * m[3]);
}

float LatticeDirectionAngle(std::span<const int, 3> u, std::span<const int, 3> v, const Matrix33& g) {
  const Vec3 ru = {static_cast<float>(u[0]), static_cast<float>(u[1]), static_cast<float>(u[2])};
  const Vec3 rv = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  return AngleBetween(ru, rv, &g) * RadToDeg;
}

Vec3 CrossProduct(Position a, Position b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 UnitVectorBetween(Position p1, Position p2) {
  const Vec3 w = Difference(p2, p1);
  const float r = Length(w.data());
  return {w[0] / r, w[1] / r, w[2] / r};
}

float TorsionAngle(Position p1, Position p2, Position p3, Position p4) {
  const Vec3 a = Difference(p2, p1);
  const Vec3 b = Difference(p3, p2);
  const Vec3 c = Difference(p4, p3);
  const Vec3 na = CrossProduct(a, b);
  const Vec3 nb = CrossProduct(b, c);
  const float la = Length(na.data());
  const float lb = Length(nb.data());
  if (la < 1.0e-5f || lb < 1.0e-5f) return 0.0f;
  const float cosine = ClampCosine(Dot(na.data(), nb.data()) / la / lb);
  const float sign = Dot(CrossProduct(na, nb).data(), b.data()) < 0.0f ? -1.0f : 1.0f;
  return sign * std::acos(cosine) * RadToDeg;
}

void InternalCoordinates(std::span<float, 3> internal, Position x, Position a, Position b, Position c) {
  const Vec3 xa = Difference(x, a);
  const Vec3 ba = Difference(b, a);
  const float d = Length(xa.data());
  const float cosine = ClampCosine(Dot(xa.data(), ba.data()) / d / Length(ba.data()));
  float tau = TorsionAngle(x, a, b, c);
  if (std::fabs(tau + 180.0f) <= 0.001f) tau = 180.0f;
  internal[0] = d;
  internal[1] = std::acos(cosine) * RadToDeg;
  internal[2] = tau;
}

void PlaceAtomFromInternal(std::span<const float, 3> internal, std::span<float, 3> p, Position a, Position b,
                           Position c) {
  const float d = internal[0];
  const float theta = internal[1];
  const float tau = internal[2];
  const float ct = std::cos(theta * DegToRad);
  const float st = std::sqrt(std::fabs(1.0f - ct * ct));
  const float cp = std::cos(tau * DegToRad);
  float sp = std::sqrt(std::fabs((1.0f - ct * ct) - st * st * cp * cp));
  if (tau < 0.0f) sp = -sp;
  const Vec3 u = UnitVectorBetween(a, b);
  const Vec3 nraw = CrossProduct(Difference(b, a), Difference(c, b));
  const float ln = Length(nraw.data());
  const Vec3 n = {nraw[0] / ln, nraw[1] / ln, nraw[2] / ln};
  const Vec3 m = CrossProduct(n, u);
  for (std::size_t i = 0; i < 3; ++i) p[i] = a[i] + d * ct * u[i] + d * st * cp * m[i] + d * sp * n[i];
}

std::array<float, 4> PlaneFromThreePoints(Position p1, Position p2, Position p3, int normalise) {
  const Vec3 n = CrossProduct(Difference(p2, p1), Difference(p3, p1));
  std::array<float, 4> plane = {n[0], n[1], n[2], -Dot(p1.data(), n.data())};
  if (normalise == 1) {
    const float r = Length(n.data());
    for (float& v : plane) v = v / r;
  }
  return plane;
}

void FitLSQPlane(Array<float, 2>& points, std::array<float, 4>& plane) {
  const long npoints = points.size(2);
  float centroid[3];
  for (int i = 1; i <= 3; ++i) {
    float sum = 0.0f;
    for (long k = 1; k <= npoints; ++k) sum += points(i, k);
    centroid[i - 1] = sum / static_cast<float>(npoints);
  }
  for (long k = 1; k <= npoints; ++k) {
    for (int i = 1; i <= 3; ++i) points(i, k) -= centroid[i - 1];
  }
  Matrix33 s;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      float sum = 0.0f;
      for (long k = 1; k <= npoints; ++k) sum += points(i, k) * points(j, k);
      s(i, j) = sum;
    }
  }
  FixedArray<float, 3> e;
  Matrix33 v;
  int status = 0;
  Jacobi3x3(s, e, v, status);
  int pick = 1;
  if (e(3) < std::min(e(1), e(2))) {
    pick = 3;
  } else if (e(2) < e(1)) {
    pick = 2;
  }
  plane = {v(1, pick), v(2, pick), v(3, pick), 0.0f};
  plane[3] = -(plane[0] * centroid[0] + plane[1] * centroid[1] + plane[2] * centroid[2]);
}

Matrix33 UniformRotationMatrix(float x1, float x2, float x3) {
  const float theta = TwoPi * x1;
  const float phi = TwoPi * x2;
  const float z = 2.0f * x3;
  const float r = std::sqrt(z);
  const float vx = r * std::cos(phi);
  const float vy = r * std::sin(phi);
  const float vz = std::sqrt(2.0f - z);
  const float st = std::sin(theta);
  const float ct = std::cos(theta);
  const float sx = vx * ct - vy * st;
  const float sy = vx * st + vy * ct;
  Matrix33 m;
  m(1, 1) = vx * sx - ct;
  m(1, 2) = vx * sy - st;
  m(1, 3) = vx * vz;
  m(2, 1) = vy * sx + st;
  m(2, 2) = vy * sy - ct;
  m(2, 3) = vy * vz;
  m(3, 1) = vz * sx;
  m(3, 2) = vz * sy;
  m(3, 3) = 1.0f - z;
  return m;
}

Matrix33 AxisAngleRotationMatrix(float ux, float uy, float uz, float angle) {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  const float t = 1.0f - c;
  Matrix33 m;
  m(1, 1) = t * ux * ux + c;
  m(1, 2) = t * ux * uy + s * uz;
  m(1, 3) = t * ux * uz - s * uy;
  m(2, 1) = t * ux * uy - s * uz;
  m(2, 2) = t * uy * uy + c;
  m(2, 3) = t * uy * uz + s * ux;
  m(3, 1) = t * ux * uz + s * uy;
  m(3, 2) = t * uy * uz - s * ux;
  m(3, 3) = t * uz * uz + c;
  return m;
}

}  // namespace ket
