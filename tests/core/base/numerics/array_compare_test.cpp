#include "core/base/numerics/array_compare.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/core/base/array_values.hpp"

namespace ket {
namespace {

PairArray Pairs(std::initializer_list<float> xs) {
  PairArray p(static_cast<int>(xs.size()));
  int i = 1;
  for (float x : xs) {
    p(i) = XValuePair{x, 10.0f * x};
    ++i;
  }
  return p;
}

std::vector<float> Xs(const PairArray& p) {
  std::vector<float> x;
  if (p.allocated()) {
    for (const XValuePair& e : p) x.push_back(e.x);
  }
  return x;
}

TEST(ArrayEqualTest, ToleranceAndExtentsOfFirst) {
  EXPECT_TRUE(RealArraysEqual(ArrayOf<float>({1.0f, 2.0f}), ArrayOf<float>({1.000005f, 2.0f})));
  EXPECT_FALSE(RealArraysEqual(ArrayOf<float>({1.0f, 2.0f}), ArrayOf<float>({1.00002f, 2.0f})));
  EXPECT_TRUE(RealArraysEqual(ArrayOf<float>({1.0f}), ArrayOf<float>({1.0f, 5.0f})));
  EXPECT_TRUE(RealArraysEqual(Array<float>(0), ArrayOf<float>({1.0f})));
  EXPECT_FALSE(RealArraysEqual(ArrayOf<float>({std::nanf("")}), ArrayOf<float>({std::nanf("")})));

  FixedArray<float, 3, 3> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
  FixedArray<float, 3, 3> n = m;
  n(2, 3) = 4e-6f;
  EXPECT_TRUE(RealMatricesEqual(m, n));
  n(3, 2) = 2e-5f;
  EXPECT_FALSE(RealMatricesEqual(m, n));
  Array<float, 2> small(2, 2);
  small(1, 1) = 1.0f;
  small(2, 2) = 1.0f;
  EXPECT_TRUE(RealMatricesEqual(small, m));

  EXPECT_TRUE(IntArraysEqual(ArrayOf<int>({1, 2}), ArrayOf<int>({1, 2, 3})));
  EXPECT_FALSE(IntArraysEqual(ArrayOf<int>({1, 2}), ArrayOf<int>({1, 3})));
  // A second array shorter than the first is unequal, never read beyond its end.
  EXPECT_FALSE(IntArraysEqual(ArrayOf<int>({1, 2}), ArrayOf<int>({1})));
  EXPECT_FALSE(RealArraysEqual(ArrayOf<float>({1.0f, 2.0f}), ArrayOf<float>({1.0f})));
  EXPECT_FALSE(RealMatricesEqual(m, small));
}

TEST(ArrayEqualTest, IntListContains) {
  EXPECT_FALSE(IntListContains(ArrayOf<int>({1, 2}), ArrayOf<int>({2, 2, 1})));
  EXPECT_TRUE(IntListContains(ArrayOf<int>({3, 1, 2}), ArrayOf<int>({2, 2, 1})));
  EXPECT_FALSE(IntListContains(ArrayOf<int>({3, 1, 2}), ArrayOf<int>({4})));
  EXPECT_TRUE(IntListContains(ArrayOf<int>({3}), Array<int>(0)));
}

TEST(Text512Test, KeepAddsBlankTexts) {
  Array<std::string> t;
  ResizeText512Array(t, 3);
  ASSERT_EQ(t.size(), 3);
  EXPECT_EQ(t(1), std::string(512, ' '));
  t(1) = "one";
  t(3) = "three";
  ResizeText512Array(t, 5);
  EXPECT_EQ(t(1), "one");
  EXPECT_EQ(t(3), "three");
  EXPECT_EQ(t(5), std::string(512, ' '));
  ResizeText512Array(t, 5, false);
  EXPECT_EQ(t(1), std::string(512, ' '));
  ResizeText512Array(t, 0);
  EXPECT_FALSE(t.allocated());
}

TEST(PairArrayTest, NearestSortedIndex) {
  const std::vector<float> x = {1.0f, 2.0f, 4.0f};
  EXPECT_EQ(NearestSortedIndex(x, 3.0f), 3);  // equal distance goes up
  EXPECT_EQ(NearestSortedIndex(x, 2.9f), 2);
  EXPECT_EQ(NearestSortedIndex(x, 0.0f), 1);
  EXPECT_EQ(NearestSortedIndex(x, 9.0f), 3);
  EXPECT_EQ(NearestSortedIndex(std::vector<float>{5.0f}, 1.0f), 1);
}

TEST(PairArrayTest, CropToRange) {
  PairArray p = Pairs({1, 2, 3, 4, 5});
  CropPairsToRange(p, 1.5f, 4.2f);
  EXPECT_EQ(Xs(p), (std::vector<float>{2, 3, 4}));
  EXPECT_EQ(p(1).value, 20.0f);
  p = Pairs({1, 2, 3, 4, 5});
  CropPairsToRange(p, 6.0f, 7.0f);
  EXPECT_EQ(Xs(p).size(), 5u);
  CropPairsToRange(p, std::nullopt, std::nullopt);
  EXPECT_EQ(Xs(p).size(), 5u);
  CropPairsToRange(p, std::nullopt, 2.0f);
  EXPECT_EQ(Xs(p), (std::vector<float>{1, 2}));
  PairArray empty;
  CropPairsToRange(empty, 1.0f, 2.0f);
  EXPECT_FALSE(empty.allocated());
}

TEST(PairArrayTest, InsertAndRemove) {
  PairArray p = Pairs({1, 3});
  InsertPair(p, XValuePair{2, 20}, 2);
  EXPECT_EQ(Xs(p), (std::vector<float>{1, 2, 3}));
  InsertPair(p, XValuePair{4, 40});
  EXPECT_EQ(Xs(p), (std::vector<float>{1, 2, 3, 4}));
  InsertPair(p, XValuePair{9, 90}, 5);  // outside 1..n: nothing
  EXPECT_EQ(Xs(p).size(), 4u);
  const std::vector<XValuePair> more = {{0.1f, 1}, {0.2f, 2}};
  InsertPairs(p, more, 1);
  EXPECT_EQ(Xs(p), (std::vector<float>{0.1f, 0.2f, 1, 2, 3, 4}));
  InsertPairs(p, more);
  EXPECT_EQ(Xs(p), (std::vector<float>{0.1f, 0.2f, 1, 2, 3, 4, 0.1f, 0.2f}));

  p = Pairs({1, 2, 3});
  RemovePair(p, 3);
  EXPECT_EQ(Xs(p), (std::vector<float>{1, 2}));
  RemovePair(p, 1);
  EXPECT_EQ(Xs(p), (std::vector<float>{2}));
  RemovePair(p, 7);
  EXPECT_FALSE(p.allocated());
  RemovePair(p, 1);
  EXPECT_FALSE(p.allocated());
  InsertPair(p, XValuePair{5, 50});
  EXPECT_EQ(Xs(p), (std::vector<float>{5}));
}

TEST(OneLinerTest, NaNDifferencesLinesAndTrapezoid) {
  EXPECT_TRUE(IsNaNReal(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(IsNaNReal(std::numeric_limits<float>::signaling_NaN()));
  EXPECT_FALSE(IsNaNReal(std::numeric_limits<float>::infinity()));

  const std::vector<float> y = {1, 4, 9, 16};
  std::vector<float> d(4);
  CentredDifferences(d, y);
  EXPECT_EQ(d, (std::vector<float>{3, 4, 6, 7}));

  FixedArray<float, 2> line;
  LineThroughTwoPoints(line, 1, 3, 3, 7);
  EXPECT_EQ(line(1), 2.0f);
  EXPECT_EQ(line(2), 1.0f);
  int flag = -1;
  LineThroughTwoPointsChecked(line, {1, 3}, {3, 7}, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(line(1), 2.0f);
  EXPECT_EQ(line(2), 1.0f);
  LineThroughTwoPointsChecked(line, {2, 3}, {2, 7}, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(line(1), 0.0f);
  EXPECT_EQ(line(2), 0.0f);

  const std::vector<float> tx = {0, 1, 2}, ty = {0, 1, 2};
  EXPECT_EQ(TrapezoidIntegral(tx, ty, 1, 3), 2.0f);
  EXPECT_EQ(TrapezoidIntegral(tx, ty, 2, 2), 1.0f);
  EXPECT_EQ(TrapezoidIntegral(tx, ty, 3, 1), 0.0f);
}

}  // namespace
}  // namespace ket
