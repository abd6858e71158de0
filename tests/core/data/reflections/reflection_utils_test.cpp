#include "core/data/reflections/reflection_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

void SetCell(float a, float b, float c, float su_a) {
  CellRecord record;
  record(1) = a;
  record(2) = b;
  record(3) = c;
  for (int i = 4; i <= 6; ++i) record(i) = 90.0f;
  record(7) = su_a;
  SetCellFromRecord(record);
}

// The check every reader applies to a reflection as read (text files and MTZ rows), at the edges
// of what can still be taken.
TEST(ReflectionUtils, ValuesThatCannotBeAReflection) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  struct Case {
    double h, k, l, f, sig, phase;
    const char* problem;
  };
  const Case cases[] = {
      {2147483647.0, -2147483647.0, 0, 1.0e15, 1.0e15, -1.0e6, ""},
      {2147483648.0, 0, 0, 1, 1, 0, "index h = 2.1475E+09 is beyond the integer range"},
      {0, -2147483648.0, 0, 1, 1, 0, "index k = -2.1475E+09 is beyond the integer range"},
      {0, 0, nan, 1, 1, 0, "index l is not a number (NaN)"},
      {0, 0, -inf, 1, 1, 0, "index l is infinite"},
      {0, 0, 1, nan, 1, 0, "the intensity is not a number (NaN)"},
      {0, 0, 1, -1.1e15, 1, 0, "the intensity = -1.1000E+15 is larger than 1.0000E+15"},
      {0, 0, 1, 1, inf, 0, "the sigma is infinite"},
      {0, 0, 1, 1, 1, 1.1e6, "the phase = 1.1000E+06 is larger than 1.0000E+06 degrees"},
      {nan, 0, 1, nan, nan, nan, "index h is not a number (NaN)"},  // the first problem is named
  };
  const int saved_kind = ObservedDataKind;
  ObservedDataKind = 2;
  for (const Case& c : cases) EXPECT_EQ(ReflectionValueProblem(c.h, c.k, c.l, c.f, c.sig, c.phase), c.problem);
  ObservedDataKind = 1;
  EXPECT_EQ(ReflectionValueProblem(0, 0, 1, nan, 1), "the amplitude is not a number (NaN)");
  ObservedDataKind = saved_kind;
}

TEST(ReflectionUtils, InverseSpacingAndIndexLimits) {
  SetCell(10.0f, 20.0f, 5.0f, 0.0f);
  EXPECT_EQ(InvDSpacing(CellMetric, 0, 0, 0), 0.0f);
  EXPECT_NEAR(InvDSpacing(CellMetric, 1, 2, 1), std::sqrt(0.01f + 0.01f + 0.04f), 1e-6f);
  // A bound below 0.25 (d = 2 A) acts as 0.25: h to 5, k to 10, l to 2.
  for (int i = 1; i <= 3; ++i) MaxIndex(i) = 1;
  ExtendIndexLimitsToResolution(0.01f);
  EXPECT_EQ(MaxIndex(1), 5);
  EXPECT_EQ(MaxIndex(2), 10);
  EXPECT_EQ(MaxIndex(3), 2);
  // A limit already beyond the bound stays.
  MaxIndex(1) = 7;
  ExtendIndexLimitsToResolution(0.25f);
  EXPECT_EQ(MaxIndex(1), 7);
}

TEST(ReflectionUtils, CellPrintWithAndWithoutUncertainties) {
  SetCell(10.0f, 20.0f, 5.0f, 0.0f);
  {
    test::ListingCapture listing;
    PrintCellWithSU();
    EXPECT_EQ(listing.Text(),
              "\n Direct cell:\n         a =  10.000         b =  20.000         c =   5.000\n"
              "     alpha =  90.000      beta =  90.000     gamma =  90.000\n\n"
              "                   Cell volume =      1000.00\n");
  }
  SetCell(10.0f, 20.0f, 5.0f, 0.002f);
  test::ListingCapture listing;
  PrintCellWithSU();
  EXPECT_EQ(listing.Text().substr(0, 61), "\n Direct cell:\n         a =  10.000 ( 0.002)      b =  20.000");
}

TEST(ReflectionUtils, HalfIndexRangesByLaueType) {
  for (int i = 1; i <= 3; ++i) MaxIndex(i) = 4;
  struct Case {
    int family;
    const char* symbol;
    int hmin, kmin, lmin;
  };
  const Case cases[] = {{1, "p -1", 0, -4, -4}, {2, "p 1 1 21", 0, -4, 0}, {2, "p 1 21 1", 0, 0, -4},
                        {3, "p 21 21 21", 0, 0, 0}, {5, "p 61", 0, -4, 0}, {7, "r 3", -4, -4, -4}};
  for (const Case& c : cases) {
    SymmetryData.FamilyCode = c.family;
    SymmetryData.SpaceGroupSymbol = c.symbol;
    int hmin, hmax, kmin, kmax, lmin, lmax;
    HalfIndexRanges(hmin, hmax, kmin, kmax, lmin, lmax);
    EXPECT_EQ(hmin, c.hmin) << c.symbol;
    EXPECT_EQ(kmin, c.kmin) << c.symbol;
    EXPECT_EQ(lmin, c.lmin) << c.symbol;
    EXPECT_EQ(hmax, 4);
  }
  SymmetryData = SYMMETRY_DATA_TYPE();
}

}  // namespace
}  // namespace ket
