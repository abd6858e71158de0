#include "core/model/geometry/geometry_uncalled.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/blocks/atomi.hpp"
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

TEST(GeometryUncalled, MeanSquareUncertaintiesOfTheSelection) {
  AllocAtomi(0);
  EnsureAtomCapacity(4);
  std::array<float, 9> m{};
  m.fill(7);
  geometry::AtomSelection.Count = 0;
  MeanSquareUncertainties(m);
  EXPECT_EQ(m, (std::array<float, 9>{}));
  geometry::AtomSelection.Count = 2;
  const float esds[2][3] = {{0.001f, 0.002f, 0.003f}, {0.003f, 0.002f, 0.001f}};
  for (int i = 1; i <= 2; ++i) {
    for (int k = 1; k <= 3; ++k) GeometryAtomEsd(k, i) = esds[i - 1][k - 1];
  }
  MeanSquareUncertainties(m);
  EXPECT_FLOAT_EQ(m[0], 5e-6f);
  EXPECT_FLOAT_EQ(m[4], 4e-6f);
  EXPECT_FLOAT_EQ(m[8], 5e-6f);
  EXPECT_EQ(m[1], 0.0f);
  EXPECT_EQ(m[3], 0.0f);
}

}  // namespace
}  // namespace ket
