#include "core/model/geometry/least_squares_plane.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

using Cell = std::array<float, 6>;

using test::UseCell;

// The points become working atoms 1..n and, in that order, the selection.
void SelectPoints(const std::vector<Vec3>& points) {
  AllocAtomi(0);
  EnsureAtomCapacity(static_cast<int>(points.size()));
  geometry::AtomSelection.Count = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const int atom = static_cast<int>(k) + 1;
    for (int i = 1; i <= 3; ++i) AtomSite(i, atom) = points[k][i - 1];
    AtomLabelText(atom) = "C" + std::to_string(atom);
    ASSERT_TRUE(AppendToAtomSelection(atom));
  }
}

// Fractional points of Cartesian ones (c along z) in the current cell.
std::vector<Vec3> Fractional(const Cell& cell, const std::vector<Vec3>& cartesian) {
  const Matrix33 fract = FractMatrixCz(cell);
  std::vector<Vec3> points;
  for (const Vec3& p : cartesian) {
    Vec3 f{};
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) f[i - 1] += fract(i, j) * p[j - 1];
    }
    points.push_back(f);
  }
  return points;
}

float MetricProduct(const Matrix33& g, const float* u, const float* v) {
  float s = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) s += u[i - 1] * g(i, j) * v[j - 1];
  }
  return s;
}

// The eigenvectors are unit and mutually orthogonal under G, and the normals are G v.
void ExpectOrthonormalFrame() {
  const Matrix33& g = CellMetric.DirectMetric;
  for (int k = 1; k <= 3; ++k) {
    for (int l = k; l <= 3; ++l) {
      const float vk[3] = {PlaneFit.Eigenvectors(k, 1), PlaneFit.Eigenvectors(k, 2), PlaneFit.Eigenvectors(k, 3)};
      const float vl[3] = {PlaneFit.Eigenvectors(l, 1), PlaneFit.Eigenvectors(l, 2), PlaneFit.Eigenvectors(l, 3)};
      EXPECT_NEAR(MetricProduct(g, vk, vl), k == l ? 1.0f : 0.0f, 2e-4f) << k << " " << l;
    }
  }
}

struct AxisPlaneCase {
  const char* name;
  Cell cell;
  int fixed_axis;  // the fractional coordinate that is the same for every atom
};

// Atoms in a plane of constant x, y or z: the normal is the reciprocal axis, of unit length under
// G*. With the rows of M - lambda I chosen by position alone, the constant-y planes (a row of zeros)
// would give no normal at all.
TEST(LeastSquaresPlane, PlanesOfConstantCoordinate) {
  const AxisPlaneCase cases[] = {
      {"orthorhombic x", {7.0f, 9.0f, 11.0f, 90.0f, 90.0f, 90.0f}, 1},
      {"orthorhombic y", {7.0f, 9.0f, 11.0f, 90.0f, 90.0f, 90.0f}, 2},
      {"orthorhombic z", {7.0f, 9.0f, 11.0f, 90.0f, 90.0f, 90.0f}, 3},
      {"monoclinic x", {7.0f, 9.0f, 11.0f, 90.0f, 103.0f, 90.0f}, 1},
      {"monoclinic y", {7.0f, 9.0f, 11.0f, 90.0f, 103.0f, 90.0f}, 2},
      {"monoclinic z", {7.0f, 9.0f, 11.0f, 90.0f, 103.0f, 90.0f}, 3},
  };
  const float in_plane[5][2] = {{0.1f, 0.2f}, {0.3f, 0.25f}, {0.2f, 0.5f}, {0.45f, 0.4f}, {0.15f, 0.35f}};
  for (const AxisPlaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseCell(c.cell);
    std::vector<Vec3> points;
    for (const auto& uv : in_plane) {
      Vec3 p{};
      int other = 0;
      for (int i = 1; i <= 3; ++i) p[i - 1] = i == c.fixed_axis ? 0.25f : uv[other++];
      points.push_back(p);
    }
    SelectPoints(points);
    int status = 1;
    LeastSquaresPlane(status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(PlaneFit.Eigenvalues(1), 0.0f, 1e-4f);
    const float expected = 1.0f / std::sqrt(CellMetric.ReciprocalMetric(c.fixed_axis, c.fixed_axis));
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(std::fabs(PlaneFit.Normals(1, j)), j == c.fixed_axis ? expected : 0.0f, 1e-3f) << j;
    }
    ExpectOrthonormalFrame();
    // The selection is left centred on the centroid.
    EXPECT_NEAR(GeometryAtomSite(c.fixed_axis, 1), 0.0f, 1e-6f);
    EXPECT_NEAR(PlaneFit.Centroid(c.fixed_axis), 0.25f, 1e-6f);
  }
}

// A regular hexagon has a double root (the two in-plane directions); rounding may make the
// discriminant slightly positive, and the rows of M - lambda I give no direction for it.
TEST(LeastSquaresPlane, RegularHexagonInATiltedPlane) {
  const Cell cell = {8.0f, 9.5f, 10.0f, 90.0f, 107.0f, 90.0f};
  UseCell(cell);
  // A hexagon of radius 1.39 A in the plane normal to (1, 1, 1) through (3, 4, 5).
  const float s2 = 1.0f / std::sqrt(2.0f), s6 = 1.0f / std::sqrt(6.0f);
  const float e1[3] = {s2, -s2, 0.0f};
  const float e2[3] = {s6, s6, -2.0f * s6};
  std::vector<Vec3> cartesian;
  for (int k = 0; k < 6; ++k) {
    const float t = static_cast<float>(k) * 3.14159265f / 3.0f;
    Vec3 p{};
    for (int i = 0; i < 3; ++i) p[i] = std::array<float, 3>{3.0f, 4.0f, 5.0f}[i] + 1.39f * (std::cos(t) * e1[i] + std::sin(t) * e2[i]);
    cartesian.push_back(p);
  }
  const std::vector<Vec3> points = Fractional(cell, cartesian);
  SelectPoints(points);
  int status = 1;
  LeastSquaresPlane(status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(PlaneFit.Eigenvalues(2), PlaneFit.Eigenvalues(3), 1e-3f);
  ExpectOrthonormalFrame();
  // The normal is at right angles to every edge of the hexagon: n . (x_k - x_1) = 0.
  for (std::size_t k = 1; k < points.size(); ++k) {
    float dot = 0.0f;
    for (int j = 1; j <= 3; ++j) dot += PlaneFit.Normals(1, j) * (points[k][j - 1] - points[0][j - 1]);
    EXPECT_NEAR(dot, 0.0f, 1e-4f) << k;
  }
}

TEST(LeastSquaresPlane, CollinearAtomsGiveTheLineDirection) {
  const Cell cell = {6.0f, 7.0f, 8.0f, 90.0f, 95.0f, 90.0f};
  UseCell(cell);
  std::vector<Vec3> points;
  for (int k = 0; k < 4; ++k) {
    const float t = 0.1f * static_cast<float>(k);
    points.push_back({0.1f + t, 0.2f + 2.0f * t, 0.3f - t});
  }
  SelectPoints(points);
  int status = 1;
  LeastSquaresPlane(status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(PlaneFit.Eigenvalues(1), 0.0f, 1e-4f);
  EXPECT_NEAR(PlaneFit.Eigenvalues(2), 0.0f, 1e-4f);
  ExpectOrthonormalFrame();
  const float direction[3] = {1.0f, 2.0f, -1.0f};
  const float length = std::sqrt(MetricProduct(CellMetric.DirectMetric, direction, direction));
  const float v3[3] = {PlaneFit.LineDirection(1), PlaneFit.LineDirection(2), PlaneFit.LineDirection(3)};
  EXPECT_NEAR(std::fabs(MetricProduct(CellMetric.DirectMetric, v3, direction)) / length, 1.0f, 1e-4f);
}

TEST(LeastSquaresPlane, AtomsListedTwiceCountTwice) {
  UseCell({7.0f, 9.0f, 11.0f, 90.0f, 90.0f, 90.0f});
  const std::vector<Vec3> points = {{0.1f, 0.1f, 0.1f}, {0.3f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.1f}, {0.1f, 0.1f, 0.1f}};
  SelectPoints(points);
  Matrix33 m, e;
  FixedArray<float, 3> centroid;
  BuildMomentMatrix(m, centroid, 1, e);
  EXPECT_NEAR(centroid(1), 0.15f, 1e-6f);
  EXPECT_NEAR(centroid(2), 0.15f, 1e-6f);
  // S11 = 3 (0.05)^2 + (0.15)^2 = 0.03, times G11 = 49.
  EXPECT_NEAR(m(1, 1), 0.03f * 49.0f, 1e-5f);
  EXPECT_NEAR(m(3, 3), 0.0f, 1e-7f);
}

}  // namespace
}  // namespace ket
