#include "core/base/numerics/random_stats.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace ket {
namespace {

std::vector<float> Draws(int n) {
  std::vector<float> r;
  for (int i = 0; i < n; ++i) r.push_back(RandomUniform());
  return r;
}

TEST(RandomNumbers, SameSeedSameSequence) {
  InitRandomSeed(12345);
  const auto first = Draws(100);
  InitRandomSeed(12345);
  EXPECT_EQ(Draws(100), first);
  InitRandomSeed(12345, 10);
  EXPECT_EQ(Draws(90), std::vector<float>(first.begin() + 10, first.end()));
  InitRandomSeed(54321);
  EXPECT_NE(Draws(100), first);
  for (const float r : first) {
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
}

TEST(RandomNumbers, SeedsFromTheClockStayInRange) {
  for (const int n : {0, 83, 1000, -7}) {
    const int s = SeedFromClock(n);
    EXPECT_GE(s, 0);
    EXPECT_LE(s, 104728);
  }
  EXPECT_EQ(SeedFromClock(83), 0);
  InitRandomSeed(0);  // seeded from the clock; draws as any seed
  EXPECT_LT(RandomUniform(), 1.0f);
}

TEST(RandomNumbers, RangesAndIntegers) {
  InitRandomSeed(7);
  EXPECT_EQ(RandomInRange(2.0f, 2.0f), 2.0f);
  for (int i = 0; i < 200; ++i) {
    const int v = RandomIntInRange(1, 3);
    EXPECT_TRUE(v >= 1 && v <= 3);
  }
  Array<float> values(5);
  FillRandomUniform(values, 4, -1.0f, 1.0f);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(values(i) >= -1.0f && values(i) < 1.0f);
  EXPECT_EQ(values(5), 0.0f);

  Array<int> distinct(5);
  distinct.fill(-9);
  RandomIntegers(distinct, 5, 1, 3, true);
  EXPECT_EQ((std::set<int>{distinct(1), distinct(2), distinct(3)}), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(distinct(4), -9);
  EXPECT_EQ(distinct(5), -9);
  Array<int> any(50);
  RandomIntegers(any, 50, -2, 2);
  EXPECT_TRUE(std::all_of(any.begin(), any.end(), [](int v) { return v >= -2 && v <= 2; }));
}

TEST(RandomNumbers, NormalDeviatesHaveUnitSpread) {
  InitRandomSeed(99);
  std::vector<float> x;
  for (int i = 0; i < 20000; ++i) x.push_back(RandomNormal());
  float mean = 0.0f;
  float variance = 0.0f;
  MeanAndVariance(x, mean, variance);
  EXPECT_NEAR(mean, 0.0f, 0.03f);
  EXPECT_NEAR(variance, 1.0f, 0.04f);
}

TEST(SimpleStatistics, MeanVarianceClippedMeanAndScaledR) {
  float mean = 0.0f;
  float variance = 0.0f;
  MeanAndVariance(std::vector<float>{1, 2, 3, 4}, mean, variance);
  EXPECT_FLOAT_EQ(mean, 2.5f);
  EXPECT_NEAR(variance, 1.6667f, 1e-4f);

  int rejected = -1;
  ClippedMean(std::vector<float>{1, 1, 1, 1, 10}, 1.0f, mean, &rejected);
  EXPECT_FLOAT_EQ(mean, 1.0f);
  EXPECT_EQ(rejected, 1);
  ClippedMean(std::vector<float>{1, 2, 3}, 0.0f, mean);  // only the mean itself passes
  EXPECT_FLOAT_EQ(mean, 2.0f);

  EXPECT_FLOAT_EQ(ScaledRPercent(std::vector<float>{2, 4}, std::vector<float>{1, 2}), 0.0f);
  EXPECT_FLOAT_EQ(ScaledRPercent(std::vector<float>{1, 3}, std::vector<float>{1, 1}), 50.0f);
}

TEST(RandomRanduTest, KnownSeedsAndRange) {
  int seed = 0;
  float r = -1.0f;
  RandomRandu(1, seed, r);
  EXPECT_EQ(seed, 65539);
  EXPECT_EQ(r, 65539.0f * 4.656612873077392578125e-10f);
  RandomRandu(0, seed, r);
  EXPECT_EQ(seed, 0);
  EXPECT_EQ(r, 0.0f);
  RandomRandu(2147483647, seed, r);
  EXPECT_EQ(seed, 2147418109);
  EXPECT_EQ(r, 0.999969482421875f);
  // A product that wraps negative has its sign bit cleared.
  RandomRandu(40000, seed, r);
  EXPECT_EQ(seed, static_cast<int>((40000LL * 65539LL) % 2147483648LL));
}

TEST(RandomRanduTest, SequenceIsReproducibleAndInUnitInterval) {
  // The first values of the classic sequence from seed 1: 65539, 393225, 1769499, ...
  int seed = 1;
  float r = 0.0f;
  const int expected[] = {65539, 393225, 1769499, 7077969, 26542323};
  for (int want : expected) {
    RandomRandu(seed, seed, r);
    EXPECT_EQ(seed, want);
  }
  for (int i = 0; i < 1000; ++i) {
    RandomRandu(seed, seed, r);
    ASSERT_GE(seed, 0);
    ASSERT_GE(r, 0.0f);
    ASSERT_LE(r, 1.0f);
  }
}

}  // namespace
}  // namespace ket
