#include "core/base/numerics/rounding.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace ket {
namespace {

// Halves, and the values where adding 0.5 and truncating goes wrong: the float just below a half
// (the sum rounds up to 1) and odd integers above 2^23 (the sum is a tie that rounds to even).
struct RoundingCase {
  float x;
  int nint;
};
constexpr RoundingCase kCases[] = {
    {0.0f, 0},
    {0.49999997f, 0},
    {-0.49999997f, 0},
    {0.5f, 1},
    {-0.5f, -1},
    {1.5f, 2},
    {2.5f, 3},
    {-2.5f, -3},
    {2.4999998f, 2},
    {8388607.5f, 8388608},
    {8388609.0f, 8388609},
    {-8388609.0f, -8388609},
    {16777215.0f, 16777215},
    {-1.0e-30f, 0},
};

TEST(Rounding, HalvesGoAwayFromZero) {
  for (const RoundingCase& c : kCases) {
    EXPECT_EQ(Nint(c.x), c.nint) << c.x;
    EXPECT_EQ(Anint(c.x), static_cast<float>(c.nint)) << c.x;
  }
}

TEST(Rounding, AnintIsNotBoundByTheIntRange) {
  EXPECT_EQ(Anint(3.0e9f), 3.0e9f);
  EXPECT_EQ(Anint(-1.0e38f), -1.0e38f);
}

TEST(Rounding, NintHoldsToTheIntRange) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Nint(2147483520.0f), 2147483520);  // the largest float below 2^31
  EXPECT_EQ(Nint(2147483648.0f), INT_MAX);
  EXPECT_EQ(Nint(inf), INT_MAX);
  EXPECT_EQ(Nint(-2147483648.0f), INT_MIN);
  EXPECT_EQ(Nint(-inf), INT_MIN);
  EXPECT_EQ(Nint(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Inside the range TruncateInto is the conversion to int (toward zero, not down); beyond it, and
// for values no conversion could take, the nearer end.
TEST(Rounding, TruncateIntoKeepsTheRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x;
    int low, high, expected;
  };
  const Case cases[] = {
      {3.99f, 1, 10, 3},    {1.0f, 1, 10, 1},     {0.999f, 1, 10, 1},  {10.0f, 1, 10, 10},
      {9.999f, 1, 10, 9},   {-0.5f, -3, 3, 0},    {-2.5f, -3, 3, -2},  {-3.5f, -3, 3, -3},
      {1e20f, 1, 25, 25},   {3e9f, 0, INT_MAX, INT_MAX},               {-3e9f, INT_MIN, 0, INT_MIN},
      {inf, 1, 25, 25},     {-inf, 1, 25, 1},     {nan, 1, 25, 1},     {nan, -5, 5, -5},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateInto(c.x, c.low, c.high), c.expected) << c.x;
}

}  // namespace
}  // namespace ket
