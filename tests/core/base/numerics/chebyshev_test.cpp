#include "core/base/numerics/chebyshev.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/base/array_values.hpp"

namespace ket {
namespace {

ChebyshevFunction Apply(float (*f)(float)) {
  return [f](const Array<float>& x) {
    Array<float> y(static_cast<int>(x.size()));
    for (long k = 1; k <= x.size(); ++k) y(k) = f(x(k));
    return y;
  };
}

TEST(ChebyshevTest, ConstantFitHasLeadingTwiceTheValue) {
  int calls = 0;
  const ChebyshevFunction constant = [&calls](const Array<float>& x) {
    ++calls;
    Array<float> y(static_cast<int>(x.size()));
    y.fill(3.0f);
    return y;
  };
  const Array<float> c = ChebyshevFit(-1.0f, 2.0f, 6, constant);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(c.size(), 6);
  EXPECT_NEAR(c(1), 6.0f, 1e-5f);
  for (int j = 2; j <= 6; ++j) EXPECT_NEAR(c(j), 0.0f, 1e-5f);
  for (float x : {-1.0f, 0.3f, 2.0f}) EXPECT_NEAR(ChebyshevEvaluate(-1.0f, 2.0f, c, x), 3.0f, 1e-5f);
}

TEST(ChebyshevTest, FitsKnownFunctions) {
  // exp on [0, 1] and sin on [-2, 3]: twelve terms reach single precision.
  const Array<float> ce = ChebyshevFit(0.0f, 1.0f, 12, Apply([](float x) { return std::exp(x); }));
  for (float x = 0.0f; x <= 1.0f; x += 0.125f) EXPECT_NEAR(ChebyshevEvaluate(0.0f, 1.0f, ce, x), std::exp(x), 2e-6f);
  const Array<float> cs = ChebyshevFit(-2.0f, 3.0f, 16, Apply([](float x) { return std::sin(x); }));
  for (float x = -2.0f; x <= 3.0f; x += 0.25f) EXPECT_NEAR(ChebyshevEvaluate(-2.0f, 3.0f, cs, x), std::sin(x), 2e-6f);
  // The derivative series of sin is cos.
  const Array<float> cd = ChebyshevDerivative(-2.0f, 3.0f, cs);
  for (float x = -2.0f; x <= 3.0f; x += 0.25f) EXPECT_NEAR(ChebyshevEvaluate(-2.0f, 3.0f, cd, x), std::cos(x), 5e-5f);
}

TEST(ChebyshevTest, SmallSeries) {
  // A single coefficient is the constant c(1) / 2, also outside the interval.
  const Array<float> one = ArrayOf<float>({4.0f});
  EXPECT_EQ(ChebyshevEvaluate(0.0f, 1.0f, one, 0.25f), 2.0f);
  EXPECT_EQ(ChebyshevEvaluate(0.0f, 1.0f, one, 7.0f), 2.0f);
  // c = (0, 1) is T1(y): -1 at x = a, 1 at x = b.
  const Array<float> t1 = ArrayOf<float>({0.0f, 1.0f});
  EXPECT_EQ(ChebyshevEvaluate(2.0f, 6.0f, t1, 2.0f), -1.0f);
  EXPECT_EQ(ChebyshevEvaluate(2.0f, 6.0f, t1, 6.0f), 1.0f);

  EXPECT_EQ(ChebyshevEvaluate(0.0f, 1.0f, Array<float>(0), 0.5f), 0.0f);
  EXPECT_EQ(ChebyshevDerivative(0.0f, 1.0f, Array<float>(0)).size(), 0);

  const Array<float> d1 = ChebyshevDerivative(0.0f, 4.0f, one);
  ASSERT_EQ(d1.size(), 1);
  EXPECT_EQ(d1(1), 0.0f);
  const Array<float> d2 = ChebyshevDerivative(0.0f, 4.0f, ArrayOf<float>({1.0f, 3.0f}));
  ASSERT_EQ(d2.size(), 2);
  EXPECT_EQ(d2(1), 2.0f * 3.0f * 0.5f);
  EXPECT_EQ(d2(2), 0.0f);
  // Parity classes: e(1) = t(1) + t(3), e(2) = t(2), with t(j) = 2 j c(j + 1).
  const Array<float> d4 = ChebyshevDerivative(-1.0f, 1.0f, ArrayOf<float>({0.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(d4(1), 2.0f + 6.0f);
  EXPECT_EQ(d4(2), 4.0f);
  EXPECT_EQ(d4(3), 6.0f);
  EXPECT_EQ(d4(4), 0.0f);
}

}  // namespace
}  // namespace ket
