#include "core/model/geometry/geometry_uncalled.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/model/geometry/geometry_job_data.hpp"

namespace ket {
namespace {

constexpr std::array<float, 9> kCube = {100, 0, 0, 0, 100, 0, 0, 0, 100};

TEST(GeometryUncalled, PerturbationEsdOfAnAngle) {
  StartGeometryRandomState();
  // Without e.s.d.s: the angle alone.
  std::array<float, 7> a = {1, 0, 0, 0, 0, 0, 0};
  std::array<float, 7> b = {0, 1, 0, 0, 0, 0, 0};
  float angle = 0;
  float esd = -1;
  AngleWithMonteCarloEsd(a, b, kCube, angle, esd);
  EXPECT_FLOAT_EQ(angle, 90.0f);
  EXPECT_EQ(esd, 0.0f);

  // e.s.d.s of 0.01 on every coordinate of two unit vectors at right angles: to first order
  // only the component of each towards the other turns the angle, sqrt(2) 0.01 rad in all.
  a = {1, 0, 0, 0, 0.01f, 0.01f, 0.01f};
  b = {0, 1, 0, 0, 0.01f, 0.01f, 0.01f};
  const std::array<float, 7> a0 = a;
  AngleWithMonteCarloEsd(a, b, kCube, angle, esd);
  EXPECT_NEAR(angle, 90.0f, 1e-4f);
  EXPECT_NEAR(esd, std::sqrt(2.0f) * 0.01f * 57.29578f, 0.1f * 0.81f);
  EXPECT_EQ(a, a0);

  // Lengths through two metrics do not change the angle between the axes.
  AngleWithMonteCarloEsdTwoMetrics(a, b, std::array<float, 9>{4, 0, 0, 0, 9, 0, 0, 0, 16}, kCube, angle, esd);
  EXPECT_NEAR(angle, 90.0f, 1e-4f);

  // The scaled form leaves the e.s.d.s multiplied by the perturbation.
  AngleWithMonteCarloEsdScaled(a, b, kCube, angle, esd);
  EXPECT_FLOAT_EQ(a[4], 0.01f * GeometryRandomState.Perturbation);
  EXPECT_FLOAT_EQ(b[6], 0.01f * GeometryRandomState.Perturbation);
}

TEST(GeometryUncalled, AdvanceKeepsTheSequenceInStep) {
  StartGeometryRandomState();
  AdvanceRandomState();
  const int after_one = DrawGeometrySign();
  StartGeometryRandomState();
  DrawGeometrySign();
  EXPECT_EQ(DrawGeometrySign(), after_one);
}

}  // namespace
}  // namespace ket
