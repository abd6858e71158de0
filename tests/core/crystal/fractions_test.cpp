#include "core/crystal/fractions.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ket {
namespace {

TEST(Fractions, MediantSearch) {
  struct Case {
    float x;
    int num;
    int den;
  };
  const Case cases[] = {
      {0.5f, 1, 2},         {1.0f / 3.0f, 1, 3}, {2.0f / 3.0f, 2, 3},   {0.25f, 1, 4},
      {0.75f, 3, 4},        {1.0f / 6.0f, 1, 6}, {5.0f / 6.0f, 5, 6},   {0.125f, 1, 8},
      {0.375f, 3, 8},       {5.0f / 12.0f, 5, 12}, {7.0f / 12.0f, 7, 12}, {0.1f, 1, 10},
      {0.3f, 3, 10},        {0.4f, 2, 5},        {1.5f, 3, 2},         {12.25f, 49, 4},
      {-0.5f, 1, 2},        {0.333f, 333, 1000}, {0.3333f, 3332, 9997}, {0.33333f, 1, 3},
      {3.14159265f, 355, 113}, {100000.5f, 100001, 1}, {0.0f, 0, 1}, {2.0f, 2, 1},
      {1e-7f, 1, 10000000},
  };
  for (const Case& c : cases) {
    int n = -1;
    int d = -1;
    FractionParts(c.x, n, d);
    EXPECT_EQ(n, c.num) << c.x;
    EXPECT_EQ(d, c.den) << c.x;
    FRACT_TYPE f;
    SetFractionFromReal(f, c.x);
    EXPECT_EQ(f.Numerator, c.num);
    EXPECT_EQ(f.Denominator, c.den);
  }
}

TEST(Fractions, Text) {
  EXPECT_EQ(FractionText(NewFraction()), "0         ");
  EXPECT_EQ(FractionText(NewFraction(0, 7)), "0         ");
  EXPECT_EQ(FractionText(RealToFraction(2.0f)), "2/1       ");
  EXPECT_EQ(FractionText(NewFraction(3, 3)), "1         ");
  EXPECT_EQ(FractionText(NewFraction(-3, 4)), "-3/4      ");
}

TEST(Fractions, ListsAndDivisors) {
  const std::vector<float> x{0.0f, 0.5f, 0.25f};
  const auto f = RealsToFractions(x);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].Numerator, 0);
  EXPECT_EQ(f[0].Denominator, 1);
  EXPECT_EQ(f[1].Denominator, 2);
  EXPECT_EQ(f[2].Denominator, 4);
  EXPECT_EQ(LcmOfList(std::vector<int>{2, 3, 4}), 12);
  EXPECT_EQ(LcmOfList(std::vector<int>{6}), 6);
  EXPECT_EQ(LcmOfList(std::vector<int>{2, 2}), 2);
  EXPECT_EQ(GcdOfPair(0, 5), 5);
  EXPECT_EQ(GcdOfPair(12, 18), 6);
  EXPECT_EQ(LcmOfPair(4, 6), 12);
  const FRACT_TYPE r = ReduceFraction(NewFraction(6, 8));
  EXPECT_EQ(r.Numerator, 3);
  EXPECT_EQ(r.Denominator, 4);
  EXPECT_EQ(ReduceFraction(NewFraction(0, 8)).Denominator, 1);
}

}  // namespace
}  // namespace ket
