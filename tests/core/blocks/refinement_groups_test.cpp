#include "core/blocks/refinement_groups.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace ket {
namespace {

using Double3x3 = std::array<std::array<double, 3>, 3>;

// The group rotation written out in double precision, angles in radians, as an independent
// reference for the single-precision routine.
Double3x3 ReferenceRotation(double t, double f, double p) {
  const double st = std::sin(t), ct = std::cos(t), sf = std::sin(f), cf = std::cos(f), sp = std::sin(p),
               cp = std::cos(p);
  return {{{cf * cp - sp * ct * sf, sp * ct * cf + sf * cp, st * sp},
           {-sp * cf - ct * sf * cp, ct * cf * cp - sp * sf, st * cp},
           {sf * st, -cf * st, ct}}};
}

constexpr double kRadiansPerDegree = 0.017453292519943295;

struct Angles {
  float theta, phi, psi;
};
const Angles kOrientations[] = {{0, 0, 0}, {90, 0, 0}, {35, 20, -70}, {120, -150, 45}, {179, 80, 10}, {5, 300, 200}};

TEST(GroupRotation, MatrixAndDerivativesFollowTheConvention) {
  for (const Angles& a : kOrientations) {
    SCOPED_TRACE(::testing::Message() << a.theta << " " << a.phi << " " << a.psi);
    Matrix3 r, dt, df, dp;
    GroupRotationMatrix(a.theta, a.phi, a.psi, r, dt, df, dp);
    const double t = a.theta * kRadiansPerDegree, f = a.phi * kRadiansPerDegree, p = a.psi * kRadiansPerDegree;
    const double h = 1.0e-6;
    const Double3x3 ref = ReferenceRotation(t, f, p);
    const Double3x3 tp = ReferenceRotation(t + h, f, p), tm = ReferenceRotation(t - h, f, p);
    const Double3x3 fp = ReferenceRotation(t, f + h, p), fm = ReferenceRotation(t, f - h, p);
    const Double3x3 pp = ReferenceRotation(t, f, p + h), pm = ReferenceRotation(t, f, p - h);
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(r(i, j), ref[i - 1][j - 1], 2e-6) << i << j;
        EXPECT_NEAR(dt(i, j), (tp[i - 1][j - 1] - tm[i - 1][j - 1]) / (2 * h), 2e-6) << i << j;
        EXPECT_NEAR(df(i, j), (fp[i - 1][j - 1] - fm[i - 1][j - 1]) / (2 * h), 2e-6) << i << j;
        EXPECT_NEAR(dp(i, j), (pp[i - 1][j - 1] - pm[i - 1][j - 1]) / (2 * h), 2e-6) << i << j;
      }
    }
    // phi leaves the third column alone, psi the third row.
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(df(k, 3), 0.0f);
      EXPECT_EQ(dp(3, k), 0.0f);
    }
  }
}

TEST(GroupRotation, AnglesFromTheMatrixGiveTheMatrixBack) {
  for (const Angles& a : kOrientations) {
    SCOPED_TRACE(::testing::Message() << a.theta << " " << a.phi << " " << a.psi);
    Matrix3 r, r2, d1, d2, d3;
    GroupRotationMatrix(a.theta, a.phi, a.psi, r, d1, d2, d3);
    float theta = -1, phi = -1, psi = -1;
    GroupAnglesFromRotation(r, theta, phi, psi);
    EXPECT_GE(theta, 0.0f);
    EXPECT_LE(theta, 180.0f);
    GroupRotationMatrix(theta, phi, psi, r2, d1, d2, d3);
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(r2(i, j), r(i, j), 1e-5) << i << j;
    }
    if (a.theta > 1.0f && a.theta < 179.0f) {
      EXPECT_NEAR(theta, a.theta, 1e-3);
      EXPECT_NEAR(std::remainder(phi - a.phi, 360.0f), 0.0f, 1e-3);
      EXPECT_NEAR(std::remainder(psi - a.psi, 360.0f), 0.0f, 1e-3);
    }
  }
}

TEST(GroupRotation, UnrotatedAndTurnedOverGroupsGiveFiniteAngles) {
  Matrix3 unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
  float theta, phi, psi;
  GroupAnglesFromRotation(unit, theta, phi, psi);
  EXPECT_EQ(theta, 0.0f);
  EXPECT_EQ(phi, 0.0f);
  EXPECT_EQ(psi, 0.0f);

  // Rounding that pushes R33 past 1 must not give NaN.
  unit(3, 3) = 1.0000001f;
  GroupAnglesFromRotation(unit, theta, phi, psi);
  EXPECT_EQ(theta, 0.0f);
  EXPECT_FALSE(std::isnan(phi) || std::isnan(psi));

  // theta = 180 defines only phi - psi: the angles found must rebuild the same matrix.
  Matrix3 r, r2, d1, d2, d3;
  GroupRotationMatrix(180.0f, 30.0f, 0.0f, r, d1, d2, d3);
  GroupAnglesFromRotation(r, theta, phi, psi);
  EXPECT_NEAR(theta, 180.0f, 1e-3);
  GroupRotationMatrix(theta, phi, psi, r2, d1, d2, d3);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(r2(i, j), r(i, j), 1e-5) << i << j;
  }
}

class GroupsBlock : public ::testing::Test {
 protected:
  static void Call(int mode) { AllocGroups(mode); }
  static void Allocate(int groups, int atoms, int lines) {
    GroupCount = groups;
    GroupMaxAtoms = atoms;
    GroupLineCount = lines;
    Call(1);
  }
};

TEST_F(GroupsBlock, EveryAllocationClearsAllButTheLabelWords) {
  Allocate(2, 3, 4);
  EXPECT_EQ(GroupShift.size(1), 15);
  EXPECT_EQ(GroupLocalCoords.size(2), 3);
  EXPECT_EQ(GroupLines.size(), 4);
  GroupB(2) = 12.5f;
  GroupRotation(3, 3, 1) = 1.0f;
  GroupLabel(1) = "ring1";
  GroupAtomNames(3, 2) = "C6";
  GroupLabelWords(4, 2) = 0x20202020;

  Allocate(5, 6, 7);  // kept: the first extents stay
  EXPECT_EQ(GroupB.size(), 2);
  EXPECT_EQ(GroupAtomNames.size(1), 3);
  EXPECT_EQ(GroupB(2), 0.0f);
  EXPECT_EQ(GroupRotation(3, 3, 1), 0.0f);
  EXPECT_TRUE(GroupLabel(1).find_first_not_of(' ') == std::string::npos);
  EXPECT_TRUE(GroupAtomNames(3, 2).find_first_not_of(' ') == std::string::npos);
  EXPECT_EQ(GroupLabelWords(4, 2), 0x20202020);
}

TEST_F(GroupsBlock, NoGroupsStillGivesTheSectionLines) {
  Allocate(0, 4, 2);
  EXPECT_TRUE(GroupAtomCount.allocated());
  EXPECT_EQ(GroupAtomCount.size(), 0);
  EXPECT_EQ(GroupShift.size(1), 15);
  EXPECT_EQ(GroupLines.size(), 2);
}

TEST_F(GroupsBlock, SetGroupRotationFillsTheMatrixAndItsDerivatives) {
  Allocate(2, 1, 1);
  GroupTheta(2) = 35.0f;
  GroupPhi(2) = 20.0f;
  GroupPsi(2) = -70.0f;
  SetGroupRotation(2);
  Matrix3 r, dt, df, dp;
  GroupRotationMatrix(35.0f, 20.0f, -70.0f, r, dt, df, dp);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(GroupRotation(i, j, 2), r(i, j));
      EXPECT_EQ(GroupRotationDTheta(i, j, 2), dt(i, j));
      EXPECT_EQ(GroupRotationDPhi(i, j, 2), df(i, j));
      EXPECT_EQ(GroupRotationDPsi(i, j, 2), dp(i, j));
      EXPECT_EQ(GroupRotation(i, j, 1), 0.0f);
    }
  }
}

}  // namespace
}  // namespace ket
