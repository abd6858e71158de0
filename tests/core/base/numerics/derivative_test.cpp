#include "core/base/numerics/derivative.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

TEST(NumericalDerivative, RiddersExtrapolation) {
  float err = 0;
  const float d = dfridr([](float x) { return std::sin(x); }, 1.0f, 0.1f, err);
  EXPECT_NEAR(d, std::cos(1.0f), 2e-6f);
  EXPECT_LT(err, 1e-4f);
  // Negative first step; the function is called at x + s before x - s, at most 20 times.
  std::vector<float> calls;
  const float e = dfridr([&](float x) { calls.push_back(x); return x * x * x; }, 2.0f, -0.5f, err);
  EXPECT_NEAR(e, 12.0f, 1e-3f);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_LE(calls.size(), 20u);
  EXPECT_EQ(calls[0], 1.5f);
  EXPECT_EQ(calls[1], 2.5f);
}

TEST(NumericalDerivative, NoUsableEstimateLeavesZero) {
  float err = 0;
  int calls = 0;
  const float d = dfridr([&](float) { ++calls; return std::numeric_limits<float>::quiet_NaN(); }, 1.0f, 0.1f, err);
  EXPECT_EQ(d, 0.0f);
  EXPECT_EQ(err, std::numeric_limits<float>::max());
  EXPECT_EQ(calls, 20);
}

TEST(NumericalDerivative, ZeroStepStops) {
  float err = 0;
  EXPECT_EQ(testing_support::OutputOfStop([&] { dfridr([](float x) { return x; }, 1.0f, 0.0f, err); }),
            testing_support::StopListing(" nrerror: an assertion failed with this tag:dfridr arg",
                                         "program terminated by assert1"));
}

}  // namespace
}  // namespace ket
