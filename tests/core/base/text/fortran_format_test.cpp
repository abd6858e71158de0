#include "core/base/text/fortran_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/base/io/io_units.hpp"

namespace ket {
namespace {

// Expected strings below were written by gfortran 12 from the same formats and values; where
// gfortran rounds exact ties to even, the forms are those of its RC (round half away) mode.
struct WriteCase {
  const char* format;
  std::vector<FormatValue> values;
  const char* expected;
};

void ExpectWrites(const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    EXPECT_EQ(FormatText(c.format, std::span<const FormatValue>(c.values)), c.expected) << c.format;
  }
}

TEST(FortranFormatWrite, Integers) {
  ExpectWrites({
      {"(i5,\"|\",i5.3,\"|\",i0,\"|\",i3,\"|\",i0.3,\"|\",i2.0,\"|\",i3.0\"|\")", {42, -7, -123, 12345, 5, 0, 3},
       "   42| -007|-123|***|005|  |  3|"},
      {"(i5.0,\"|\",i1,\"|\",i0,\"|\",i0.5\"|\",i3.2\"|\")", {0, 10, 0, -42, 1}, "     |*|0|-00042| 01|"},
      {"(i3)", {-100}, "***"},
      {"(1x,i2,sp,i3,ss,i3)", {1, 2, 3}, "  1 +2  3"},
      {"(i0)", {std::numeric_limits<long>::min()}, "-9223372036854775808"},
      {"(i2.3)", {1}, "**"},
  });
}

TEST(FortranFormatWrite, FixedRoundsHalfAwayOnTheExactValue) {
  ExpectWrites({
      // 0.125, 2.5 and 12345.5 are exact ties; 0.135f and 0.145 lie just below or above theirs.
      {"(f5.2,\"|\",f5.2,\"|\",f3.0,\"|\",f5.2,\"|\",f3.0,\"|\",f8.0\"|\",f4.1,\"|\",f5.2,\"|\")",
       {0.125f, 0.135f, 2.5f, -0.125f, -2.5f, 12345.5f, 0.25f, 0.145f},
       " 0.13| 0.14| 3.|-0.13|-3.|  12346.| 0.3| 0.14|"},
      {"(f5.2,\"|\",f5.2,\"|\",f6.2,\"|\")", {0.125, 0.145, -0.005}, " 0.13| 0.14| -0.01|"},
      {"(f5.2,\"|\",f4.1,\"|\",f6.3,\"|\",f5.1,\"|\",f10.3\"|\")", {-0.001f, -0.04f, 1.0005f, 99.96f, 1e10},
       "-0.00|-0.0| 1.000|100.0|**********|"},
      // The optional leading zero goes when the field is narrow, and in F0.d.
      {"(f4.2,\"|\",f4.2,\"|\",f3.1,\"|\",f4.1,\"|\",f8.0,\"|\",f0.3,\"|\",f0.0\"|\")",
       {0.5f, -0.5f, -0.04f, 1234.0f, 12345.5f, -1.25f, 2.5f}, "0.50|-.50|-.0|****|  12346.|-1.250|3.|"},
      {"(f0.2,\"|\",f0.2,\"|\",f0.0,\"|\",f0.2,\"|\",f0.3,\"|\")", {0.5f, -0.5f, 0.0f, 0.0f, 123.4567f},
       ".50|-.50|0.|.00|123.457|"},
      {"(f5.2,\"|\",f6.0\"|\",f10.3,\"|\",f12.3,\"|\")", {-0.0f, -0.4f, 1e-30f, 1.17549435e-38f},
       "-0.00|   -0.|     0.000|       0.000|"},
      {"(f40.30)", {0.1f}, "        0.100000001490116119384765625000"},
      {"(f12.3)", {123456789.0f}, "************"},
      {"(1x,f8.3,2x,a)", {3.14159f, "pi"}, "    3.142  pi"},
      {"(sp,f5.1,\"|\",s,f5.1,\"|\")", {1.5f, 1.5f}, " +1.5|  1.5|"},
      {"(1p,f8.2)", {1.5f}, "   15.00"},
  });
}

TEST(FortranFormatWrite, Exponents) {
  ExpectWrites({
      {"(e12.4,\"|\",e10.3,\"|\",e8.3,\"|\",e12.4e3,\"|\",e9.2,\"|\",e12.4,\"|\")",
       {1234.5f, -0.00123f, 5.0f, 1.0e10f, 1e100, 0.0f},
       "  0.1235E+04|-0.123E-02|.500E+01| 0.1000E+011| 0.10+101|  0.0000E+00|"},
      {"(es12.4,\"|\",es10.3,\"|\",es10.2,\"|\",es12.4e3,\"|\",e15.4,\"|\")", {1234.5f, -0.00123f, 9.999f, 1e-5f, 1e-200},
       "  1.2345E+03|-1.230E-03|  1.00E+01| 1.0000E-005|     0.1000-199|"},
      {"(e10.3,\"|\",e9.3,\"|\",e11.3\"|\",es9.2,\"|\")", {-5.0f, 0.5f, 9.9996f, -0.0f},
       "-0.500E+01|0.500E+00|  0.100E+02|-0.00E+00|"},
      {"(e12.4e1,\"|\",e12.4e2,\"|\",es8.1e1,\"|\",e12.4e4,\"|\",e13.4,\"|\")", {1e-5f, 1e10f, 5e9f, 1e300, 1e-300},
       "   0.1000E-4|  0.1000E+11|  5.0E+9|0.1000E+0301|   0.1000-299|"},
      {"(e10.2,\"|\",es10.1,\"|\",e12.4,\"|\")", {0.125f, 0.25f, 9.99996f}, "  0.13E+00|   2.5E-01|  0.1000E+02|"},
      {"(d12.4,\"|\",es10.3,\"|\",es11.3e3,\"|\")", {1234.5f, 0.0f, 0.0f}, "  0.1235D+04| 0.000E+00| 0.000E+000|"},
      {"(e8.2,\"|\",e7.2,\"|\",es8.2,\"|\")", {1.0f, 1.0f, -1.0f}, "0.10E+01|.10E+01|********|"},
      {"(1pe12.4,\"|\",e10.2,\"|\")", {1234.5f, 0.05f}, "  1.2345E+03|  5.00E-02|"},
      {"(-1pe12.4,\"|\",2pe12.4,\"|\",0pe12.4\"|\")", {1234.5f, 1234.5f, 1234.5f}, "  0.0123E+05|  12.345E+02|  0.1235E+04|"},
  });
}

TEST(FortranFormatWrite, GeneralSwitchesBetweenFixedAndExponent) {
  ExpectWrites({
      {"(g12.4,\"|\",g12.4,\"|\",g12.4,\"|\",g12.4,\"|\",g12.4,\"|\",g12.4,\"|\")",
       {0.0f, 0.09996f, 0.1f, 9999.4f, 9999.5f, 1234567.0f},
       "   0.000    |  0.9996E-01|  0.1000    |   9999.    |  0.1000E+05|  0.1235E+07|"},
      {"(g14.6,\"|\",g14.6,\"|\",g14.6,\"|\",g10.3,\"|\",g10.3e3,\"|\",g14.6,\"|\")",
       {0.123456f, 999999.4f, 999999.6f, 0.001f, 12345.0f, -2.5f},
       "  0.123456    |   999999.    |  0.100000E+07| 0.100E-02|0.123E+005|  -2.50000    |"},
      {"(g10.3,\"|\",g10.3,\"|\",g10.3,\"|\",g10.3,\"|\",g10.3,\"|\")", {0.09995f, 0.0999499f, 999.5f, 999.4f, 99.96f},
       " 0.100    | 0.999E-01| 0.100E+04|  999.    |  100.    |"},
      {"(g10.2,\"|\",g10.1,\"|\",g10.3,\"|\")", {0.125f, 2.5f, -0.0f}, "  0.13    |    3.    | -0.00    |"},
      {"(g15.7,\"|\",g15.7,\"|\",g15.7,\"|\",g15.7,\"|\")", {1.0f, 0.1f, 1234567.0f, 12345678.0f},
       "   1.000000    |  0.1000000    |   1234567.    |  0.1234568E+08|"},
      {"(g14.6,\"|\",g14.6,\"|\",g14.6,\"|\")", {1234567.5f, 0.000123f, 100.0f},
       "  0.123457E+07|  0.123000E-03|   100.000    |"},
      // G on an integer, a logical and a text edits them as I, L and A.
      {"(g10.3,\"|\",g8.3,\"|\")", {5, true}, "         5|       T|"},
      {"(g0,\"|\",g0,\"|\",g0,\"|\",g0.3,\"|\",g0.3,\"|\")", {42, "txt", true, 2.5f, 1234.5f}, "42|txt|T|2.50|0.123E+4|"},
  });
}

TEST(FortranFormatWrite, InfinityAndNaN) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ExpectWrites({
      {"(f8.2,\"|\",f3.1,\"|\",e10.3,\"|\",g10.3,\"|\",f8.2,\"|\",f2.0,\"|\",f4.0,\"|\")", {inf, inf, -inf, nan, nan, inf, -inf},
       "Infinity|Inf| -Infinity|       NaN|     NaN|**|-Inf|"},
      {"(f9.2,\"|\",f10.2,\"|\",f3.2,\"|\")", {inf, -inf, nan}, " Infinity| -Infinity|NaN|"},
  });
}

TEST(FortranFormatWrite, TextsLogicalsAndPositions) {
  ExpectWrites({
      {"(a,\"|\",a3,\"|\",a8,\"|\",l1,\"|\",l4,\"|\")", {"hello", "hello", "hi", true, false}, "hello|hel|      hi|T|   F|"},
      {"(a4,\"|\",a2,\"|\",a,\"|\")", {"ab", "abcd", ""}, "  ab|ab||"},
      {"(i3,t10,i2,tl5,\"x\",tr2,i1,3x,i1)", {1, 2, 3, 4}, "  1   x  32  4"},
      {"(3x,\"a\",t2,\"b\",tr3,\"c\",tl10,\"d\")", {}, "db a c"},
      {"(\"ab\",t10,\"c\",t2,\"xy\")", {}, "axy      c"},
      {"('it''s',1x,\"say \"\"x\"\"\")", {}, "it's say \"x\""},
      // Positioning after the last field adds no trailing blanks.
      {"(i2,5x)", {1}, " 1"},
  });
}

TEST(FortranFormatWrite, RecordsReversionAndTermination) {
  ExpectWrites({
      {"(3(i2,1x))", {1, 2, 3, 4, 5, 6, 7}, " 1  2  3\n 4  5  6\n 7"},
      {"(i2/i2)", {1, 2}, " 1\n 2"},
      {"(i2,2(1x,i1,\"/\"))", {1, 2, 3, 4, 5, 6, 7}, " 1 2/ 3/\n 4/ 5/\n 6/ 7/"},
      {"(2(2(i1,1x),\"|\"))", {1, 2, 3, 4, 5, 6}, "1 2 |3 4 |\n5 6 |"},
      {"(i1,2(i2,1x),\"|\")", {1, 2, 3, 4, 5, 6, 7, 8}, "1 2  3 |\n 4  5 |\n 6  7 |\n 8"},
      // Output stops at the first data descriptor without a value, or at a colon.
      {"(\"a\",i2,\"b\",i2,\"c\")", {1}, "a 1b"},
      {"(a,5x,a)", {"x"}, "x"},
      {"(2(i2,:,\",\"))", {1}, " 1"},
      {"(i3)", {}, ""},
      {"(/,i3,//)", {4}, "\n  4\n\n"},
      {"(2i3)", {1, 2, 3}, "  1  2\n  3"},
      {"( 2 I 3 , 1X , F6.2 )", {1, 2, 3.5}, "  1  2   3.50"},
  });
}

TEST(FortranFormatWrite, BadFormatsAndMismatchedValues) {
  for (const char* bad : {"i5", "(i5", "(q5)", "(f8)", "(e10)", "(i5,'abc)", "(t0)", "(0i3)", "(-2i3)", "(1000000000(i1))", "(1000(1000(1000(i1))))", "(a2000000)", "(t2000000)"}) {
    EXPECT_FALSE(IsValidFormat(bad)) << bad;
    std::vector<std::string> records;
    const std::vector<FormatValue> one{1};
    EXPECT_EQ(FormatRecords(bad, one, records), iostat::kBadFormat) << bad;
  }
  EXPECT_TRUE(IsValidFormat("(1x,a,i5,3f8.3,2(/es12.4e3),t10,tl2,tr3,sp,ss,bn,bz,-1p,:,rc)"));
  std::vector<std::string> records;
  // A real under I, or a number under A, fills the field with '*' and reports the mismatch.
  const std::vector<FormatValue> values{2.5, 7};
  EXPECT_EQ(FormatRecords("(i4,a3)", values, records), iostat::kBadFormat);
  EXPECT_EQ(records, std::vector<std::string>{"*******"});
  // Values but no data descriptor to take them.
  EXPECT_EQ(FormatRecords("('x')", values, records), iostat::kBadFormat);
  // An integer under F is written as the real.
  EXPECT_EQ(FormatText("(f6.2)", {3}), "  3.00");
}

TEST(FortranFormatWrite, SingleDescriptors) {
  EXPECT_EQ(EditI(-42, 0), "-42");
  EXPECT_EQ(EditI(7, 4, 2), "  07");
  EXPECT_EQ(EditF(2.5, 3, 0), " 3.");
  EXPECT_EQ(EditE(0.000123, 10, 3), " 0.123E-03");
  EXPECT_EQ(EditES(0.000123, 10, 2, 3), " 1.23E-004");
  EXPECT_EQ(EditG(100.0, 10, 3), "  100.    ");
}

TEST(FortranFormatListDirected, GfortranForms) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::vector<FormatValue> values;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{1}, "           1"},
      {{-42, 7}, "         -42           7"},
      {{1.0f}, "   1.00000000    "},
      {{0.1f}, "  0.100000001    "},
      {{123.456f}, "   123.456001    "},
      {{1e8f}, "   100000000.    "},
      {{1e9f}, "   1.00000000E+09"},
      {{0.01f}, "   9.99999978E-03"},
      {{-2.5f, 0.0f}, "  -2.50000000       0.00000000    "},
      {{123456789.0f, 99999999.5f}, "   123456792.       100000000.    "},
      {{3.40282347e38f, 1.17549435e-38f}, "   3.40282347E+38   1.17549435E-38"},
      {{1.0}, "   1.0000000000000000     "},
      {{0.1}, "  0.10000000000000001     "},
      {{1e20}, "   1.0000000000000000E+020"},
      {{1e-5}, "   1.0000000000000001E-005"},
      {{0.0, -1e100}, "   0.0000000000000000       -1.0000000000000000E+100"},
      {{1e16, 1e17}, "   10000000000000000.        1.0000000000000000E+017"},
      {{true, false}, " T F"},
      {{"abc", 1}, " abc           1"},
      {{1, "abc"}, "           1 abc"},
      {{"a", "b"}, " ab"},
      {{1.5f, "x", 2}, "   1.50000000     x           2"},
      {{2L, -3L}, "                    2                   -3"},
      {{"x", true}, " x T"},
      {{-0.0f, inf, -inf}, "  -0.00000000             Infinity        -Infinity"},
      {{}, " "},
  };
  for (const Case& c : cases) EXPECT_EQ(ListDirectedText(std::span<const FormatValue>(c.values)), c.expected);
}

struct ReadInts {
  const char* record;
  int status;
  std::array<int, 3> values;
};

TEST(FortranFormatRead, IntegerFields) {
  const std::vector<ReadInts> cases = {
      {"   1  -2 3 4", 0, {1, -2, 34}},
      {" 1 2    ", 0, {12, 0, 0}},
      {"+  7-  8  +9", 0, {7, -8, 9}},
      {"  1x 2 3", iostat::kBadValue, {-99, -99, -99}},
      {"1,2,3", iostat::kBadValue, {-99, -99, -99}},
      {" 1.0", iostat::kBadValue, {-99, -99, -99}},
      {"  - ", iostat::kBadValue, {-99, -99, -99}},
      {"   5  6   x", iostat::kBadValue, {5, 6, -99}},
  };
  for (const ReadInts& c : cases) {
    std::array<int, 3> x{-99, -99, -99};
    EXPECT_EQ(ReadFormatted("(3i4)", c.record, {&x[0], &x[1], &x[2]}), c.status) << c.record;
    EXPECT_EQ(x, c.values) << c.record;
  }
  int big = -1;
  EXPECT_EQ(ReadFormatted("(i12)", " 99999999999", {&big}), iostat::kBadValue);
  long wide = 0;
  EXPECT_EQ(ReadFormatted("(i12)", " 99999999999", {&wide}), 0);
  EXPECT_EQ(wide, 99999999999L);
}

TEST(FortranFormatRead, RealFields) {
  struct Case {
    const char* format;
    const char* record;
    int status;
    float a, b;
  };
  const std::vector<Case> cases = {
      {"(2f8.2)", "   12345    1.5 ", 0, 123.45f, 1.5f},
      {"(2f8.2)", "  1.5e2  1.5d-1", 0, 150.0f, 0.15f},
      {"(2f8.2)", "  1.5+2  1.5-1 ", 0, 150.0f, 0.15f},
      {"(2f8.2)", "  -1 2 3 1 . 5 ", 0, -1.23f, 1.5f},
      {"(2f8.2)", "        ", 0, 0.0f, 0.0f},
      {"(2f8.2)", "  1.2.3 ", iostat::kBadValue, -99.0f, -99.0f},
      {"(2f8.2)", "   1e   ", iostat::kBadValue, -99.0f, -99.0f},
      {"(2f8.2)", "  1.5E+ ", iostat::kBadValue, -99.0f, -99.0f},
      {"(2f8.2)", " 0x1     ", iostat::kBadValue, -99.0f, -99.0f},
      {"(2f8.2)", " 1.5E2.0 ", iostat::kBadValue, -99.0f, -99.0f},
      // A mantissa without digits reads as zero, as the compiler reads it.
      {"(2f8.2)", "  .e5       -  ", 0, 0.0f, 0.0f},
      {"(2f8.2)", "   12E3 ", 0, 120.0f, 0.0f},
      {"(2f8.2)", "  1.5q2 ", 0, 150.0f, 0.0f},
      {"(2e8.2)", "   12345  ", 0, 123.45f, 0.0f},
      {"(2f8.2)", "  1.5e 2  3.0 d1", 0, 150.0f, 30.0f},
      {"(2f8.2)", " +.5     ", 0, 0.5f, 0.0f},
      {"(2f4.1)", "1234567", 0, 123.4f, 56.7f},
      {"(f3.1,1x,f3.1)", "12 345", 0, 1.2f, 4.5f},
      {"(2g6.1)", "  12.5    37", 0, 12.5f, 3.7f},
      {"(bz,2f4.1)", "1 2 1   ", 0, 102.0f, 100.0f},
      // Out of range: an error rather than an infinity; below range: zero.
      {"(2f8.0)", "  1e400 1e-400", iostat::kBadValue, -99.0f, -99.0f},
      {"(2f8.0)", " 1e-400    1e2", 0, 0.0f, 100.0f},
      {"(2f8.0)", " e10000 e20000", iostat::kBadValue, 0.0f, -99.0f},
  };
  for (const Case& c : cases) {
    float a = -99.0f, b = -99.0f;
    EXPECT_EQ(ReadFormatted(c.format, c.record, {&a, &b}), c.status) << c.record;
    EXPECT_EQ(a, c.a) << c.record;
    EXPECT_EQ(b, c.b) << c.record;
  }
  // A sign alone is a plus zero, a signed zero digit keeps its sign.
  float zero = 1, negative_zero = 1;
  EXPECT_EQ(ReadFormatted("(2f4.1)", "  -  -0", {&zero, &negative_zero}), 0);
  EXPECT_FALSE(std::signbit(zero));
  EXPECT_TRUE(std::signbit(negative_zero));
  float inf = 0, nan = 0;
  EXPECT_EQ(ReadFormatted("(2f8.0)", "  inf     nan  ", {&inf, &nan}), 0);
  EXPECT_TRUE(std::isinf(inf) && std::isnan(nan));
  // A double target gets the value rounded once, to double.
  double d = 0;
  EXPECT_EQ(ReadFormatted("(f20.0)", "0.1", {&d}), 0);
  EXPECT_EQ(d, 0.1);
}

TEST(FortranFormatRead, TextsLogicalsPositionsAndRecords) {
  bool l1 = false, l2 = true;
  EXPECT_EQ(ReadFormatted("(l3,l5)", "  T  .f ", {&l1, &l2}), 0);
  EXPECT_TRUE(l1);
  EXPECT_FALSE(l2);
  EXPECT_EQ(ReadFormatted("(l4)", "  xy    ", {&l1}), iostat::kBadValue);

  std::string s1, s2(8, ' ');
  EXPECT_EQ(ReadFormatted("(a4,1x,a)", " abc  defg", {&s1, &s2}), 0);
  EXPECT_EQ(s1, " abc");
  EXPECT_EQ(s2, " defg   ");

  int i = 0, j = 0, k = 0, m = 0;
  EXPECT_EQ(ReadFormatted("(t5,i2,tl4,i2,tr1,i1,2x,i1)", "123456789", {&i, &j, &k, &m}), 0);
  EXPECT_EQ((std::array<int, 4>{i, j, k, m}), (std::array<int, 4>{56, 34, 6, 9}));

  // "/" and reversion take the next record; with none left the read ends at end of file.
  EXPECT_EQ(ReadFormatted("(i1/i1)", "12\n34", {&i, &j}), 0);
  EXPECT_EQ((std::array<int, 2>{i, j}), (std::array<int, 2>{1, 3}));
  EXPECT_EQ(ReadFormatted("(i1/i1)", "12", {&i, &j}), iostat::kEndOfFile);
  EXPECT_EQ(ReadFormatted("(i2)", "12345678", {&i, &j}), iostat::kEndOfFile);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(ReadFormatted("(3i4,2f8.2)", "   1  -2   3   12.34    5.6", {&i, &j, &k, &l1}), iostat::kBadValue);
  EXPECT_EQ(ReadFormatted("(3i4", "1", {&i}), iostat::kBadFormat);
}

TEST(FortranFormatUnits, WritesRecordsToAUnit) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "ket_fortran_format_test.txt";
  const int unit = UnitNewNumber();
  UnitOpenSpec how;
  how.status = "replace";
  ASSERT_EQ(UnitOpen(unit, path.string(), how), 0);
  EXPECT_EQ(WriteFormatted(unit, "(a,i3/f6.2)", {"n=", 5, 1.25}), 0);
  EXPECT_EQ(WriteListDirected(unit, {7, "end"}), 0);
  EXPECT_EQ(WriteFormatted(unit, "(i3", {1}), iostat::kBadFormat);
  ASSERT_EQ(UnitClose(unit), 0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "n=  5\n  1.25\n           7 end\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace ket
