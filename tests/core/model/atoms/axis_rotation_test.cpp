#include "core/model/atoms/axis_rotation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/model/unit_cell.hpp"

namespace ket {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

AtomArray AtomsAt(const std::vector<Vec3>& points) {
  AtomArray atoms(static_cast<long>(points.size()));
  for (std::size_t k = 0; k < points.size(); ++k) {
    for (std::size_t i = 0; i < 3; ++i) atoms.flat(k).xyz[i] = points[k][i];
  }
  return atoms;
}

void ExpectNear(const ATOM_TYPE& atom, const Vec3& p, float tolerance, const char* what) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(atom.xyz[i], p[i], tolerance) << what << " axis " << i;
}

TEST(RotateAboutAxisTest, CartesianCases) {
  struct Case {
    const char* what;
    Vec3 axisPoint, direction;
    float angle;
    Vec3 point, expected;
  };
  const float s = 1.0f / std::sqrt(3.0f);
  const std::vector<Case> cases = {
      // A positive angle turns clockwise seen from the head of the axis.
      {"quarter turn about z through (1, 1, 0)", {1, 1, 0}, {0, 0, 1}, kPi / 2, {2, 1, 0}, {1, 0, 0}},
      {"quarter turn about z through the origin", {0, 0, 0}, {0, 0, 1}, kPi / 2, {1, 0, 0}, {0, -1, 0}},
      {"third of a turn about the body diagonal", {0, 0, 0}, {s, s, s}, 2 * kPi / 3, {1, 0, 0}, {0, 0, 1}},
      {"angle zero", {3, -1, 2}, {0, 1, 0}, 0.0f, {0.3f, 7, -2}, {0.3f, 7, -2}},
      {"full turn", {3, -1, 2}, {0.6f, 0, 0.8f}, 2 * kPi, {0.3f, 7, -2}, {0.3f, 7, -2}},
      {"point on the axis", {1, 2, 3}, {0.6f, 0, 0.8f}, 1.1f, {1.6f, 2, 3.8f}, {1.6f, 2, 3.8f}},
  };
  for (const Case& c : cases) {
    AtomArray atoms = AtomsAt({c.point});
    atoms(1).biso = 4.0f;
    RotateAboutAxis(atoms, c.axisPoint, c.direction, c.angle, true);
    ExpectNear(atoms(1), c.expected, 2e-6f, c.what);
    EXPECT_EQ(atoms(1).biso, 4.0f) << c.what;  // only the position turns
    PointList points(1);
    points(1) = c.point;
    RotateAboutAxis(points, c.axisPoint, c.direction, c.angle, true);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(points(1)[i], c.expected[i], 2e-6f) << c.what;
  }
}

TEST(RotateAboutAxisTest, FractionalPointsGoThroughTheSharedMatrices) {
  const std::array<float, 6> cell = {7.716f, 8.6638f, 10.8118f, 90.0f, 102.982f, 90.0f};
  SharedMatrixB = OrthMatrixCz(cell);
  SharedMatrixA = FractMatrixCz(cell);
  const AtomArray start = AtomsAt({{0.1f, 0.2f, 0.3f}, {0.7f, -0.4f, 0.05f}});

  AtomArray atoms = start;
  RotateAboutAxis(atoms, Vec3{0, 0, 0}, Vec3{0, 0, 1}, 0.0f);
  for (int i = 1; i <= 2; ++i) ExpectNear(atoms(i), {start(i).xyz[0], start(i).xyz[1], start(i).xyz[2]}, 1e-6f, "zero");

  // A half turn about the line along c through atom 1: atom 1 stays, and atom 2's Cartesian
  // position is reflected through the line, x and y through atom 1's, z kept.
  const auto cartesian = [](const ATOM_TYPE& a) {
    Vec3 p{};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) p[i - 1] += SharedMatrixB(i, j) * a.xyz[j - 1];
    return p;
  };
  atoms = start;
  const Vec3 axis = cartesian(start(1));
  const Vec3 before = cartesian(start(2));
  RotateAboutAxis(atoms, axis, Vec3{0, 0, 1}, kPi);
  ExpectNear(atoms(1), {0.1f, 0.2f, 0.3f}, 2e-6f, "on the axis");
  const Vec3 after = cartesian(atoms(2));
  EXPECT_NEAR(after[0], 2 * axis[0] - before[0], 2e-5f);
  EXPECT_NEAR(after[1], 2 * axis[1] - before[1], 2e-5f);
  EXPECT_NEAR(after[2], before[2], 2e-5f);
}

TEST(RotateAboutAxisTest, MatricesOfDifferentCellsDistort) {
  SharedMatrixB = OrthMatrixCz(std::array<float, 6>{10, 10, 10, 90, 90, 90});
  SharedMatrixA = FractMatrixCz(std::array<float, 6>{5, 10, 10, 90, 90, 90});
  AtomArray atoms = AtomsAt({{0.1f, 0.2f, 0.3f}});
  RotateAboutAxis(atoms, Vec3{0, 0, 0}, Vec3{0, 0, 1}, 0.0f);
  EXPECT_NEAR(atoms(1).xyz[0], 0.2f, 1e-6f);
}

}  // namespace
}  // namespace ket
