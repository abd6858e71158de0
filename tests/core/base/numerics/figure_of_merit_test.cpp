#include "core/base/numerics/figure_of_merit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ket {
namespace {

// I1(x)/I0(x) from the library's Bessel functions, an independent reference.
double TrueRatio(double x) { return std::cyl_bessel_i(1.0, x) / std::cyl_bessel_i(0.0, x); }

TEST(FigureOfMerit, PiecewiseRatioAndItsBreakPoints) {
  EXPECT_EQ(BesselRatio(0.0f), 0.0f);
  EXPECT_EQ(BesselRatio(1e-7f), 0.0f);
  EXPECT_EQ(BesselRatio(100.0f), 1.0f);
  EXPECT_EQ(BesselRatio(-150.0f), -1.0f);
  EXPECT_NEAR(BesselRatioExt(100.0f), 0.99494f, 1e-5f);
  EXPECT_EQ(BesselRatioExt(-50.0f), BesselRatio(-50.0f));
  // At a break the lower row holds: 2.9 by the first cubic (the second would give 0.80389).
  EXPECT_NEAR(BesselRatio(2.9f), 0.798315f, 2e-6f);
  for (float x : {0.3f, 1.0f, 2.9f, 2.95f, 7.5f, 12.0f, 30.0f, 42.0f, 50.0f, 60.0f, 70.0f, 90.0f, 99.0f, 120.0f}) {
    EXPECT_EQ(BesselRatio(-x), -BesselRatio(x)) << x;
    EXPECT_NEAR(BesselRatio(x), TrueRatio(x), 0.006) << x;
  }
}

TEST(FigureOfMerit, PiecewiseInverse) {
  EXPECT_EQ(InverseBesselRatio(5e-7f), 0.0f);
  // 0.6989 by the first cubic (the second would give about 1.986).
  EXPECT_NEAR(InverseBesselRatio(0.6989f), 1.97564f, 1e-4f);
  EXPECT_EQ(InverseBesselRatio(0.9995f), 100.0f);
  EXPECT_NEAR(InverseBesselRatioB(1.0f), 798.72f, 0.01f);
  EXPECT_EQ(InverseBesselRatioB(0.9), InverseBesselRatio(0.9f));
  for (float x : {0.2f, 0.8f, 1.5f, 3.0f, 6.0f, 10.0f, 20.0f, 30.0f, 40.0f, 60.0f}) {
    const float m = static_cast<float>(TrueRatio(x));
    EXPECT_NEAR(InverseBesselRatio(m), x, 0.1f * x) << x;  // the fit is coarsest near 40
  }
  // Beyond 99 the B form inverts the linear continuation of BesselRatioExt.
  for (float x : {150.0f, 400.0f, 700.0f}) EXPECT_NEAR(InverseBesselRatioB(BesselRatioExt(x)), x, 0.02f) << x;
}

TEST(FigureOfMerit, PolynomialRatioAndI0) {
  EXPECT_EQ(BesselRatioPoly(1e-4f), 0.0f);
  EXPECT_NEAR(BesselRatioPoly(2e-4f), 1e-4f, 1e-8f);
  for (float x : {0.01f, 0.5f, 2.0f, 3.75f, 3.8f, 10.0f, 50.0f, 300.0f}) {
    EXPECT_NEAR(BesselRatioPoly(x), TrueRatio(x), 2e-6) << x;
    EXPECT_EQ(BesselRatioPoly(-x), -BesselRatioPoly(x)) << x;
  }
  for (float x : {0.0f, 1.0f, 3.7f, 3.75f, 5.0f, 20.0f}) {
    float full = 0;
    BesselI0Full(x, full);
    EXPECT_NEAR(full / std::cyl_bessel_i(0.0, x), 1.0, 2e-6) << x;
  }
  // Above the break BesselI0 gives the scaled value.
  EXPECT_NEAR(BesselI0(3.75f), 0.4153f, 1e-4f);
  EXPECT_NEAR(BesselI0(-8.0f), std::sqrt(8.0) * std::exp(-8.0) * std::cyl_bessel_i(0.0, 8.0), 2e-7);
  EXPECT_NEAR(BesselI0(2.0f), std::cyl_bessel_i(0.0, 2.0), 1e-6);
  float full = 0;
  BesselI0Full(3.75f, full);
  EXPECT_NEAR(full, 9.1189f, 1e-3f);

  float m = 5;
  BesselRatioRational(0.0f, m);
  EXPECT_EQ(m, 0.0f);
  for (float x : {0.5f, 5.0f, 1e6f}) {
    BesselRatioRational(-x, m);
    EXPECT_LE(std::fabs(m), 1.0f);
    EXPECT_LT(m, 0.0f);
  }
}

TEST(FigureOfMerit, SearchedInverses) {
  EXPECT_EQ(InverseBesselRatioSearch(0.9999f), 256.0f);
  EXPECT_EQ(InverseBesselRatioSearch(0.0f), 0.000244140625f);
  EXPECT_EQ(InverseBesselRatioBisect(0.9995f), 998.04f);
  EXPECT_EQ(InverseTanhBisect(0.99999f), 6.06f);
  for (float x : {0.05f, 0.7f, 2.0f, 9.0f, 60.0f, 120.0f}) {
    const float m = BesselRatioPoly(x);
    EXPECT_NEAR(InverseBesselRatioSearch(m), x, x * 1e-3f + 1e-3f) << x;
    EXPECT_NEAR(InverseBesselRatioBisect(m), x, x * 2e-3f) << x;
  }
  for (float x : {0.01f, 0.5f, 2.0f, 4.0f}) EXPECT_NEAR(InverseTanhBisect(std::tanh(x)), x, x * 1e-3f) << x;
}

TEST(FigureOfMerit, BisectionEndsForEveryTarget) {
  // A target inside the step of BesselRatioPoly at 1e-4, or below 0, cannot meet the tolerance:
  // the search ends when its bracket stops shrinking. Equal bracket values give the lower end.
  EXPECT_NEAR(InverseBesselRatioBisect(2e-5f), 1e-4f, 1e-7f);
  EXPECT_EQ(InverseBesselRatioBisect(0.0f), 0.0f);
  EXPECT_EQ(InverseBesselRatioBisect(-0.5f), 0.0f);
  EXPECT_EQ(InverseTanhBisect(-0.5f), 0.0f);
  EXPECT_NEAR(InverseTanhBisect(0.0f), 0.0f, 1e-6f);
}

TEST(FigureOfMerit, HendricksonLattmanCoefficients) {
  float m = 0.0005f;
  float a = 1, b = 1, c = 1, d = 1;
  FomToHLCoefficients(1, m, 30.0f, a, b, c, d);
  EXPECT_EQ(m, 0.0f);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(d, 0.0f);

  m = 0.9995f;
  FomToHLCoefficients(1, m, 0.0f, a, b, c, d);
  EXPECT_EQ(m, 0.9995f);
  EXPECT_EQ(a, 998.04f);
  EXPECT_EQ(c, 998.04f);
  EXPECT_EQ(b, 0.0f);

  m = 0.99999f;
  FomToHLCoefficients(2, m, 90.0f, a, b, c, d);
  EXPECT_NEAR(a, 0.0f, 1e-5f);
  EXPECT_EQ(b, 6.06f);
  EXPECT_NEAR(c, -6.06f, 1e-5f);
  EXPECT_NEAR(d, 0.0f, 1e-5f);

  m = 0.5f;
  FomToHLCoefficients(1, m, 0.0f, a, b, c, d);
  EXPECT_NEAR(BesselRatioPoly(a), 0.5f, 2e-6f);
  FomToHLCoefficients(0, m, 0.0f, a, b, c, d);
  EXPECT_NEAR(std::tanh(a), 0.5f, 2e-6f);
}

TEST(FigureOfMerit, Statistics) {
  const std::vector<float> x{1, 2, 3, 4, 5};
  const std::vector<float> y{2, 4, 6, 8, 10};
  const std::vector<float> z{5, 3, 4, 1, 2};
  float r = 0;
  CorrelationCoefficient(x, y, 5, r);
  EXPECT_NEAR(r, 1.0f, 1e-6f);
  CorrelationCoefficient(x, z, 5, r);
  EXPECT_NEAR(r, -0.8f, 1e-6f);
  CorrelationCoefficient(x, std::vector<float>(5, 3.0f), 5, r);
  EXPECT_FALSE(std::isfinite(r));

  EXPECT_EQ(FisherZ(0.999995f), 54.0f);
  EXPECT_EQ(FisherZ(-0.999995f), -54.0f);
  EXPECT_EQ(FisherZ(0.0f), 0.0f);
  EXPECT_NEAR(FisherZ(0.5f), 0.549306f, 1e-6f);
}

}  // namespace
}  // namespace ket
