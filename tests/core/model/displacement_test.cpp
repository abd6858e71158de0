#include "core/model/displacement.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace ket {
namespace {

#include "tests/core/model/esd_adp_reference.inc"

constexpr std::array<float, 6> kCubic10 = {10, 10, 10, 90, 90, 90};
constexpr std::array<float, 6> kSucrose = {7.716f, 8.664f, 10.812f, 90.0f, 102.982f, 90.0f};

std::array<float, 3> ReciprocalLengths(std::span<const float, 6> cell) {
  const auto r = ReciprocalCell(cell);
  return {r[0], r[1], r[2]};
}

TEST(Displacement, IsotropicUAndB) {
  EXPECT_NEAR(UtoB(0.05f), kBOfU005, 1e-5);
  EXPECT_NEAR(UtoB(0.05f), 3.9478f, 5e-5);
  EXPECT_FLOAT_EQ(BtoU(UtoB(0.05f)), 0.05f);
}

// 2 pi^2 is the 32-bit 19.73921, and the right angles carry the 0.017453294 degree factor, so
// results agree with the rounded examples to single precision only.
TEST(Displacement, CubicCellExamples) {
  const Matrix33 gstar = ReciprocalMetricTensor(kCubic10);
  const auto recip = ReciprocalLengths(kCubic10);
  const AnisoParameters beta = UijToBeta(std::array<float, 6>{0.01f, 0, 0, 0.01f, 0, 0}, gstar, recip);
  EXPECT_NEAR(beta[0], 0.0019739f, 5e-8f);
  EXPECT_NEAR(beta[3], 0.0019739f, 5e-8f);
  const std::array<float, 6> iso = {0.0019739f, 0.0019739f, 0.0019739f, 0, 0, 0};
  EXPECT_NEAR(BetaToBeq(iso, MetricTensor(kCubic10)), 0.78957f, 1e-5f);
}

TEST(Displacement, MonoclinicAtomAgainstCctbx) {
  // Atom O1 of the sucrose data set (order 11 22 33 12 13 23); the cell is that of its CIF.
  const std::array<float, 6> u = {0.00891f, 0.00643f, 0.00757f, -0.00028f, 0.00378f, -0.00003f};
  const Matrix33 gstar = ReciprocalMetricTensor(kSucrose);
  const auto recip = ReciprocalLengths(kSucrose);
  const AnisoParameters beta = UijToBeta(u, gstar, recip);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(beta[k], kO1Beta[k], 2e-6 * std::fabs(kO1Beta[k]) + 1e-10) << k;
  EXPECT_NEAR(BetaToBeq(beta, MetricTensor(kSucrose)), kO1Beq, 2e-6);
  const AnisoParameters back = BetaToUij(beta, gstar, recip);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(back[k], u[k], 1e-8f) << k;
}

TEST(Displacement, AcceptableTensors) {
  struct Case {
    std::array<float, 6> aniso;
    bool ok;
  };
  for (const Case& c : {Case{{0.01f, 0.01f, 0.01f, 0, 0, 0}, true}, Case{{0.01f, 0.02f, 0.03f, 0.005f, -0.004f, 0.01f}, true},
                        Case{{0.01f, 0.0f, 0.01f, 0, 0, 0}, false}, Case{{0.01f, 0.01f, -0.01f, 0, 0, 0}, false},
                        Case{{0.01f, 0.01f, 0.01f, 0.011f, 0, 0}, false},
                        Case{{0.01f, 0.01f, 0.01f, 0.009f, 0.009f, -0.009f}, false}}) {
    EXPECT_EQ(AnisoAcceptable(c.aniso), c.ok);
  }
}

struct ReflectionRecord {
  std::int32_t h, k, l;
  float f;
  float two_theta;
  float s2;
};

TEST(Displacement, ReflectionAnglesFillTheFifthAndSixthWords) {
  Array<ReflectionRecord> list(2);
  list(1) = {1, 0, 0, 5.0f, 0, 0};
  list(2) = {30, 0, 0, 5.0f, 0, 0};  // beyond the sphere of reflection
  EXPECT_FALSE(ReflectionAngles(list, kCubic10, 1.5418f));
  EXPECT_NEAR(list(1).s2, 0.0025f, 1e-8f);
  EXPECT_NEAR(list(1).two_theta, 8.84f, 5e-3f);
  EXPECT_EQ(list(1).f, 5.0f);
  EXPECT_EQ(list(2).two_theta, 180.0f);
}

}  // namespace
}  // namespace ket
