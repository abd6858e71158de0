#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace ket {
namespace {

std::string ExponentForm(double x, int n) {
  std::string out;
  FormatExponentForm(x, n, out);
  return out;
}

TEST(NumberFormat, ExponentForm) {
  EXPECT_EQ(ExponentForm(0, 4), " 0.000E+00");
  EXPECT_EQ(ExponentForm(-0.004, 4), "-4.000E-03");
  EXPECT_EQ(ExponentForm(123.45, 4), " 1.235E+02");
  // The carry of the last digit moves into the exponent.
  EXPECT_EQ(ExponentForm(9.99996, 4), " 1.000E+01");
  EXPECT_EQ(ExponentForm(0.01, 3), " 1.00E-02");
  EXPECT_EQ(ExponentForm(12345, 0), " 1.E+04");
  EXPECT_EQ(ExponentForm(1.0 / 3.0, 20), " 3.3333333333333E-01");
  EXPECT_EQ(ExponentForm(1.0e41, 4), " 1.000INF");
  EXPECT_EQ(ExponentForm(1.0e-41, 4), " 1.000-INF");
  EXPECT_EQ(ExponentForm(2.5e-300, 2), " 2.5-INF");
  // out keeps its size: cut or blank-padded.
  std::string out(6, 'x');
  FormatExponentForm(123.45, 4, out);
  EXPECT_EQ(out, " 1.235");
  out.assign(34, 'x');
  FormatExponentForm(123.45, 4, out);
  EXPECT_EQ(out, FitText(" 1.235E+02", 34));
}

TEST(NumberFormat, SignificantDigits) {
  struct Case {
    double x;
    int n;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{{123.4, 4, "123.4"},
                                         {5000, 4, "5.000E+03"},
                                         {12345, 4, "1.235E+04"},
                                         {-12345, 3, "-12300"},
                                         {0.001234, 4, "0.001234"},
                                         {2.0, 3, "2.00"},
                                         {1.0, 1, "1"},
                                         {0.0, 3, "0.00"},
                                         {1.234e-10, 4, "0.000000000"}}) {
    EXPECT_EQ(FormatDoubleSig(c.x, c.n), FitText(c.expected, c.n + 8)) << c.x;
  }
  // The single-precision form keeps the fixed form one order longer.
  EXPECT_EQ(FormatRealSig(5000.0f, 4), FitText("5000", 12));
  EXPECT_EQ(FormatRealSig(50000.0f, 4), FitText("5.000E+04", 12));
  EXPECT_EQ(FormatDoubleSig(std::numeric_limits<double>::quiet_NaN(), 4), FitText("NAN", 12));
  EXPECT_EQ(FormatDoubleSig(-std::numeric_limits<double>::infinity(), 4), FitText("-INF", 12));
  EXPECT_EQ(FormatDoubleSig(12.0, -8), "");
  EXPECT_EQ(FormatDoubleSig(12.0, -7), " ");

  std::string out(8, ' ');
  FormatDoubleInMode(-2.0, 1, 'F', out);
  EXPECT_EQ(out, "-2      ");
  FormatDoubleInMode(1234.5, 3, 'E', out);
  EXPECT_EQ(out, " 1.23E+0");
}

TEST(NumberFormat, IntegersAndReals) {
  EXPECT_EQ(FormatInteger(-42), "-42");
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(std::numeric_limits<int>::min()), "-**********");

  struct Case {
    float x;
    std::optional<int> decimals;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{{2.0f, {}, "2"},
                                         {2.5f, {}, "2.500000"},
                                         {2.5f, 2, "2.50"},
                                         {3.0f, -2, "3"},
                                         {3.25f, -2, "3.25"},
                                         {3.0f, 2, "3.00"},
                                         {0.125f, 2, "0.13"},
                                         {-0.001f, 2, "-0.00"},
                                         {1234567.5f, {}, "0.123457E+07"},
                                         {1234567.0f, {}, "1234567"},
                                         {3.0e9f, {}, "0.300000E+10"},
                                         {1234567.5f, 7, "1234568."},
                                         {-999999.0f, 7, "**************"}}) {
    EXPECT_EQ(FormatReal(c.x, c.decimals), c.expected) << c.x;
  }
  EXPECT_EQ(FormatReal7(2.0f), "2");
  EXPECT_EQ(FormatReal7(2.0f, false), "2.0000000");
  EXPECT_EQ(FormatDoubleG(0.1), "0.100000");
  EXPECT_EQ(FormatDoubleG(-1.0e-5), "-0.100000E-04");
}

TEST(NumberFormat, ValueWithUncertainty) {
  struct Case {
    float x, u;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{{1.23456f, 0.0023f, "1.235(2)"},
                                         {1.23456f, 0.0012f, "1.2346(12)"},
                                         {1.23456f, 0.00096f, "1.2346(10)"},
                                         {12.345f, 1.4f, "12.3(14)"},
                                         {1234.5f, 23.0f, "1235(20)"},
                                         {1234.5f, 15.0f, "1235(15)"},
                                         {1.23456f, -0.0023f, "1.235(-2)"},
                                         {12.7f, -3.0f, "13(-3)"},
                                         {12.5f, 0.0f, "12.500       "},
                                         {1234567.0f, 0.0f, "1.2346E+06   "},
                                         {1.0f, 1.5e-7f, "1.0000000     "}}) {
    EXPECT_EQ(ValueWithEsdText(c.x, c.u), c.expected) << c.x << " " << c.u;
  }
  EXPECT_EQ(ValueWithEsdText100(5.0f, 0.0f), "5.000000");
  EXPECT_EQ(ValueWithEsdText100(1.23456f, 0.0023f), " 1.2346(20)");
}

TEST(NumberFormat, DigitUtilities) {
  EXPECT_EQ(LeadingDigit(345.0f), 3);
  EXPECT_EQ(LeadingDigit(-0.0072f), -7);
  EXPECT_FLOAT_EQ(RoundToSignificant(1234.5f, 2), 1200.0f);
  EXPECT_FLOAT_EQ(RoundToSignificant(0.012345f, 3), 0.0123f);
  EXPECT_EQ(RoundToSignificant(5.0f, 0), 0.0f);
  EXPECT_EQ(DigitChar(7), '7');
  EXPECT_EQ(DigitChar(10), '*');
  EXPECT_EQ(DigitChar(-1), '*');
}

TEST(NumberFormat, NumbersBehindAPrefix) {
  EXPECT_EQ(PrefixFormattedReal("x = ", 1.5f, "(f8.3)"), "x =1.500");
  EXPECT_EQ(PrefixFormattedInteger("n", -7, "(i6)"), "n-7");
  const std::vector<float> reals{1.0f, 2.5f};
  EXPECT_EQ(PrefixFormattedReals("cell ", reals, "(2f6.2)"), "cell1.00  2.50");
  const std::vector<int> ints{4, 5, 6};
  EXPECT_EQ(IntegerListFormat(ints), "(3(i0,1x))");
  EXPECT_EQ(PrefixFormattedIntegers("hkl: ", ints, IntegerListFormat(ints)), "hkl:4 5 6");
  EXPECT_EQ(IntegerListFormat(std::span<const int>(ints.data(), 1)), "(i0)");
  EXPECT_EQ(IntegerListFormat({}), "(i0)");
  // A format that cannot write the values into one record of the scratch gives "*".
  EXPECT_EQ(PrefixFormattedReal("a", 1.0f, "(i5)"), "*");
  EXPECT_EQ(PrefixFormattedReal("a", 1.0f, "(f8.2"), "*");
  EXPECT_EQ(PrefixFormattedReals("a", reals, "(f6.2)"), "*");
  EXPECT_EQ(PrefixFormattedReal("a", 1.0f, "(f150.2)"), "*");
  EXPECT_EQ(PrefixFormattedInteger("a", 1, "(i150)"), "a1");
}

}  // namespace
}  // namespace ket
