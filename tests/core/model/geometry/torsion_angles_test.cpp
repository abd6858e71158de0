#include "core/model/geometry/torsion_angles.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <cmath>
#include <vector>

namespace ket {
namespace {

using Atom = std::array<float, 6>;
using Cell = std::array<float, 6>;

// A chain given in Cartesian Angstrom (c along z), with the same s.u. on every coordinate.
std::array<Atom, 4> Chain(const Cell& cell, const std::array<Vec3, 4>& cartesian, float su) {
  const Matrix33 fract = FractMatrixCz(cell);
  std::array<Atom, 4> atoms{};
  for (int k = 0; k < 4; ++k) {
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) atoms[k][i - 1] += fract(i, j) * cartesian[k][j - 1];
      atoms[k][i + 2] = su;
    }
  }
  return atoms;
}

float Torsion(const Cell& cell, const std::array<Atom, 4>& atoms, float& esd) {
  float angle = 0.0f;
  TorsionAngleWithEsd(atoms[0], atoms[1], atoms[2], atoms[3], MetricTensor(cell), ReciprocalMetricTensor(cell), angle,
                      esd);
  return angle;
}

// 1.5 A bonds, the middle one along z, the end atoms turned by the dihedral angle.
std::array<Vec3, 4> Butane(float dihedral_degrees, float mirror = 1.0f) {
  const float t = dihedral_degrees * 0.017453294f;
  return {Vec3{1.4f, 0.0f, 0.5f}, Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.5f},
          Vec3{1.4f * std::cos(t), mirror * 1.4f * std::sin(t), 2.0f}};
}

TEST(TorsionAngleWithEsd, SignPlanarAndCollinearChains) {
  const Cell cell = {9.0f, 10.0f, 11.0f, 90.0f, 105.0f, 90.0f};
  struct Case {
    const char* name;
    std::array<Vec3, 4> chain;
    float expected;
  };
  const Case cases[] = {
      {"cis", Butane(0.0f), 0.0f},
      {"gauche", Butane(60.0f), 60.0f},
      {"mirror image", Butane(60.0f, -1.0f), -60.0f},
      {"three collinear", {Vec3{0.0f, 0.0f, -1.5f}, Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.5f}, Vec3{1.4f, 0.0f, 2.0f}}, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto atoms = Chain(cell, c.chain, 0.001f);
    float esd = 1.0f;
    const float forward = Torsion(cell, atoms, esd);
    // Near 0 and 180 the arc cosine of a single-precision cosine is good to a few hundredths.
    EXPECT_NEAR(forward, c.expected, 0.05f);
    if (std::string(c.name) == "three collinear") {
      EXPECT_EQ(esd, 0.0f);
    }
    float reverse_esd = 1.0f;
    EXPECT_NEAR(Torsion(cell, {atoms[3], atoms[2], atoms[1], atoms[0]}, reverse_esd), forward, 2e-3f);
  }
}

// Exactly planar chains (binary fractions in a cell of binary edges, so nothing rounds): the sign
// test sees 0 and takes it as +, so trans is +180, never -180.
TEST(TorsionAngleWithEsd, PlanarChainsArePositive) {
  const Cell cell = {8.0f, 8.0f, 8.0f, 90.0f, 90.0f, 90.0f};
  const Atom p1 = {0.125f, 0.375f, 0.25f, 0, 0, 0}, p2 = {0.25f, 0.25f, 0.25f, 0, 0, 0};
  const Atom p3 = {0.375f, 0.25f, 0.25f, 0, 0, 0};
  const Atom trans = {0.5f, 0.125f, 0.25f, 0, 0, 0}, cis = {0.5f, 0.375f, 0.25f, 0, 0, 0};
  float esd = 0.0f;
  EXPECT_EQ(Torsion(cell, {p1, p2, p3, trans}, esd), 180.0f);
  EXPECT_EQ(Torsion(cell, {trans, p3, p2, p1}, esd), 180.0f);
  EXPECT_EQ(Torsion(cell, {p1, p2, p3, cis}, esd), 0.0f);
  EXPECT_EQ(esd, 0.0f);  // not asked for
}

// The e.s.d. against a central-difference propagation of the same variance model (uncorrelated
// fractional coordinates with variances s^2).
TEST(TorsionAngleWithEsd, EsdMatchesFiniteDifferencePropagation) {
  const Cell cell = {7.5f, 8.3f, 12.1f, 84.0f, 101.0f, 95.0f};
  auto atoms = Chain(cell, Butane(-73.0f), 0.0f);
  const float sus[4][3] = {{0.0004f, 0.0003f, 0.0002f}, {0.0002f, 0.0005f, 0.0003f}, {0.0003f, 0.0002f, 0.0004f},
                           {0.0006f, 0.0004f, 0.0001f}};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 3; ++i) atoms[k][i + 3] = sus[k][i];
  }
  float esd = 1.0f;
  const float angle = Torsion(cell, atoms, esd);
  EXPECT_NEAR(angle, -73.0f, 1e-2f);
  double variance = 0.0;
  const float h = 2e-4f;
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 3; ++i) {
      auto up = atoms, down = atoms;
      up[k][i] += h;
      down[k][i] -= h;
      float unused = 0.0f;
      const double derivative = (Torsion(cell, up, unused) - Torsion(cell, down, unused)) / (2.0 * h);
      variance += derivative * derivative * sus[k][i] * sus[k][i];
    }
  }
  EXPECT_NEAR(esd, std::sqrt(variance), 0.02 * std::sqrt(variance));
  // Doubled s.u.s double the e.s.d.
  for (auto& atom : atoms) {
    for (int i = 3; i < 6; ++i) atom[i] *= 2.0f;
  }
  float doubled = 1.0f;
  Torsion(cell, atoms, doubled);
  EXPECT_NEAR(doubled, 2.0f * esd, 1e-4f);
}

TEST(CrossProductMetric, MatrixFormAgreesWithTheProduct) {
  const Cell cell = {6.0f, 7.0f, 8.0f, 80.0f, 100.0f, 110.0f};
  const Matrix33 g = MetricTensor(cell);
  const Vec3 u = {0.1f, -0.3f, 0.7f}, v = {0.4f, 0.2f, -0.5f};
  std::array<float, 3> w{};
  CrossProductMetric(g, u, v, w);
  Matrix33 s;
  CrossProductMatrixMetric(g, v, s);
  for (int i = 1; i <= 3; ++i) {
    float su = 0.0f;
    for (int j = 1; j <= 3; ++j) su += s(i, j) * u[j - 1];
    EXPECT_NEAR(su, w[i - 1], 1e-4f);
  }
  Matrix33 a, b, c;
  a(1, 2) = 1.0f;  // a maps y to x
  b(3, 1) = 1.0f;  // b maps x to z
  MatrixProductBA(a, b, c);
  EXPECT_EQ(c(3, 2), 1.0f);  // b a maps y to z
}

}  // namespace
}  // namespace ket
