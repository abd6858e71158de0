#include "core/base/numerics/packed_codes.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace ket {
namespace {

TEST(PackedCodeTest, CodeTripleRoundTrip) {
  const int cases[][3] = {{-4096, -4096, -1}, {0, 0, 0}, {4095, 4095, 30}, {-7, 123, 5}, {100, -4000, 29}};
  for (const auto& c : cases) {
    const int n = (c[0] + 4096) * 262144 + (c[1] + 4096) * 32 + (c[2] + 1);
    int f1 = 0, f2 = 0, f3 = 0;
    UnpackCodeTriple(n, f1, f2, f3);
    EXPECT_EQ(f1, c[0]);
    EXPECT_EQ(f2, c[1]);
    EXPECT_EQ(f3, c[2]);
    int g1 = 0, g2 = 0, g3 = 0;
    UnpackCodeTriple(-n, g1, g2, g3);
    EXPECT_EQ(g1, f1);
    EXPECT_EQ(g2, f2);
    EXPECT_EQ(g3, f3);
  }
}

TEST(PackedCodeTest, CodeTripleOfMostNegativeIntegerDoesNotOverflow) {
  int f1 = 0, f2 = 0, f3 = 0;
  UnpackCodeTriple(-2147483647 - 1, f1, f2, f3);
  EXPECT_EQ(f1, 4096);
  EXPECT_EQ(f2, -4096);
  EXPECT_EQ(f3, -1);
}

TEST(PackedCodeTest, HklCodeRoundTrip) {
  const int cases[][3] = {{0, 0, 0}, {5, -3, 7}, {0, -256, 255}, {12, 255, -256}, {3, 0, -1}};
  for (const auto& c : cases) {
    const int n = c[0] * 262144 + (c[1] + 256) * 512 + (c[2] + 256);
    int h = -1, k = -1, l = -1;
    UnpackHklCode(n, h, k, l);
    EXPECT_EQ(h, c[0]);
    EXPECT_EQ(k, c[1]);
    EXPECT_EQ(l, c[2]);
  }
  int h = 0, k = 0, l = 0;
  UnpackHklCode(131328, h, k, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(l, 0);
}

TEST(AngleDifferenceTest, ShorterWayRound) {
  EXPECT_EQ(AngleDifference360(10, 350), 20);
  EXPECT_EQ(AngleDifference360(0, 180), 180);
  EXPECT_EQ(AngleDifference360(350, 10), 20);
  EXPECT_EQ(AngleDifference360(30, 100), 70);
}

}  // namespace
}  // namespace ket
