#include "core/base/numerics/vector_blocks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ket {
namespace {

TEST(VectorBlocks, ArithmeticProgressionInDoublingBlocks) {
  std::vector<int> expected(20);
  for (int k = 0; k < 20; ++k) expected[k] = k + 1;
  EXPECT_EQ(ArithmeticProgression(1, 1, 20), expected);
  EXPECT_EQ(ArithmeticProgression(0.5, 1.0, 3), (std::vector<double>{0.5, 1.5, 2.5}));
  EXPECT_TRUE(ArithmeticProgression(1, 1, 0).empty());
  EXPECT_TRUE(ArithmeticProgression(1.0f, 1.0f, -3).empty());

  // Beyond 16 entries, entry 8 + j is 8 step + entry j, entry 16 + j is 16 step + entry j: the
  // rounding of 0.1 shows which sums were formed.
  const std::vector<float> v = ArithmeticProgression(0.0f, 0.1f, 20);
  std::vector<float> by_blocks(20);
  by_blocks[0] = 0.0f;
  for (int k = 1; k < 8; ++k) by_blocks[k] = by_blocks[k - 1] + 0.1f;
  const float eight = 0.1f * 8;
  for (int j = 0; j < 8; ++j) by_blocks[8 + j] = eight + by_blocks[j];
  for (int j = 0; j < 4; ++j) by_blocks[16 + j] = (eight + eight) + by_blocks[j];
  EXPECT_EQ(v, by_blocks);
}

TEST(VectorBlocks, GeometricProgressionByRepeatedSquares) {
  const float f = 1.96f;
  const std::vector<float> v = GeometricProgression(f, f, 9);
  ASSERT_EQ(v.size(), 9u);
  const float f2 = f * f;
  const float f4 = f2 * f2;
  const float f8 = f4 * f4;
  const std::vector<float> expected{f, f2, f2 * f, f2 * f2, f4 * f, f4 * f2, f4 * (f2 * f), f4 * (f2 * f2), f8 * f};
  EXPECT_EQ(v, expected);
  EXPECT_EQ(GeometricProgression(2.0f, 3.0f, 4), (std::vector<float>{2, 6, 18, 54}));
  EXPECT_TRUE(GeometricProgression(2.0f, 3.0f, 0).empty());
}

TEST(VectorBlocks, CumulativeSumWithAndWithoutSeed) {
  const std::vector<int> ones(20, 1);
  std::vector<int> expected(20);
  for (int k = 0; k < 20; ++k) expected[k] = k + 1;
  EXPECT_EQ(CumulativeSum(ones), expected);
  for (int& e : expected) e += 5;
  EXPECT_EQ(CumulativeSum(ones, 5), expected);
  EXPECT_TRUE(CumulativeSum(std::vector<int>{}).empty());
  // Odd length above 15: the pair sums give the even positions, the last one is added alone.
  std::vector<int> v(33);
  for (int k = 0; k < 33; ++k) v[k] = k * k - 7;
  const std::vector<int> s = CumulativeSum(v, -2);
  int running = -2;
  for (int k = 0; k < 33; ++k) {
    running += v[k];
    EXPECT_EQ(s[k], running) << k;
  }
  const std::vector<float> fs = CumulativeSum(std::vector<float>(17, 0.5f));
  EXPECT_EQ(fs.back(), 8.5f);
}

TEST(VectorBlocks, FirstExtremumPositions) {
  EXPECT_EQ(IndexOfFirstMinimum(std::vector<float>{3, 1, 1}), 2);
  EXPECT_EQ(IndexOfFirstMaximum(std::vector<double>{1, 3, 3}), 2);
  EXPECT_EQ(IndexOfFirstMinimum(std::vector<float>{}), 1);
  EXPECT_EQ(IndexOfFirstMaximum(std::vector<double>{}), 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(IndexOfFirstMinimum(std::vector<float>{nan, nan}), 1);
  EXPECT_EQ(IndexOfFirstMinimum(std::vector<float>{nan, 4, 2}), 3);
}

TEST(VectorBlocks, OuterProductAndExchanges) {
  const Array<double, 2> r = OuterProduct(std::vector<double>{1, 2}, std::vector<double>{3, 4, 5});
  ASSERT_EQ(r.size(1), 2);
  ASSERT_EQ(r.size(2), 3);
  EXPECT_EQ(r(2, 3), 10.0);
  EXPECT_EQ(r(1, 2), 4.0);

  int i = 1, j = 2;
  ExchangeScalars(i, j);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 1);

  // Rows 1 and 3 of a 3 x 2 matrix stored by columns: vectors with step 3.
  Array<double, 2> m(3, 2);
  for (int c = 1; c <= 2; ++c)
    for (int rr = 1; rr <= 3; ++rr) m(rr, c) = 10 * rr + c;
  ExchangeVectors(VectorRef<double>(&m(1, 1), 2, 3), VectorRef<double>(&m(3, 1), 2, 3));
  EXPECT_EQ(m(1, 1), 31);
  EXPECT_EQ(m(1, 2), 32);
  EXPECT_EQ(m(3, 1), 11);
  EXPECT_EQ(m(3, 2), 12);
  EXPECT_EQ(m(2, 2), 22);
}

}  // namespace
}  // namespace ket
