#include "core/base/text/esd_notation.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ket {
namespace {

TEST(EsdNotation, TextForm) {
  struct Case {
    float value, esd;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1.54321f, 0.0023f, 3, "1.543(2)"},
      {12.345678f, 0.00012f, 3, "12.3457(1)"},
      {109.47f, 0.15f, 2, "109.5(2)"},
      {120.54f, 0.3f, 2, "120.5(3)"},
      {1.2345f, 0.0096f, 2, "1.23(1)"},  // E = 10 at three decimals: one fewer
      {1.2345f, 0.015f, 2, "1.23(2)"},   // 1.5 units round to 2
      {1.2345f, 0.019f, 2, "1.23(2)"},   // 19 units at three decimals are two at two
      {10.1234f, 0.0005f, 3, "10.1234(5)"},
      {1.5f, 0.00004f, 2, "1.50000(4)"},
      {-0.4567f, 0.0123f, 2, "-0.46(1)"},
      {-0.0001f, 0.0f, 2, "-0.00"},
      {9.99996f, 0.00004f, 2, "9.99996(4)"},  // no digit of the carried attempt survives
      {-9.99996f, 0.00004f, 2, "-9.99996(4)"},
      {12.99996f, 0.0f, 4, "13.0000"},  // the fraction carries into the whole part
      {1.5f, 0.0f, 3, "1.500"},
      {1.5f, 0.0f, 0, "2."},
      {123.9f, 2.9f, 2, "124(3)"},
      {2.5f, 0.96f, 2, "3(1)"},
      {-7.4f, 12.0f, 2, "-7(12)"},
      {0.5f, -0.03f, 2, "0.50(3)"},  // only the size of the e.s.d. counts
      {3.0f, 1.0e-12f, 2, "3.000000000"},  // too small to show in nine decimals
  };
  for (const Case& c : cases) {
    std::string text = "old";
    int length = -1;
    FormatValueWithEsd(c.value, c.esd, c.decimals, text, length);
    EXPECT_EQ(text, c.text) << c.value << " " << c.esd;
    EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
  }
  std::string cut;
  int length = 0;
  FormatValueWithEsd(1234.5678f, 0.0012f, 3, cut, length, 6);
  EXPECT_EQ(cut, "1234.5");
  EXPECT_EQ(length, 6);
}

TEST(EsdNotation, FieldForm) {
  struct Case {
    float value, esd;
    int d1, d0, p0, g, scaled;
    int first;  // cell of the first character
    const char* cells;
  };
  const Case cases[] = {
      {10.1234f, 0.00049f, 3, 3, 21, 1, 0, 16, "10.1234(5)"},
      {7.8912f, 0.0f, 3, 3, 21, 1, 0, 17, "7.891"},
      {1234.5678f, 0.0f, 2, 2, 21, 1, 0, 15, "1234.57"},
      {1.5432f, 0.0123f, 4, 3, 20, 2, 0, 15, "1.543(12)"},
      {1.5432f, 0.0012f, 4, 3, 20, 2, 0, 15, "1.5432(12)"},
      {1.5432f, 0.0123f, 4, 3, 20, 1, 1, 15, "1.5432(123)"},
      {12.34f, 1.5f, 4, 3, 20, 1, 1, 14, "12.3400(15000)"},
      {1.5f, 0.00001f, 4, 3, 20, 1, 1, 15, "1.5000"},  // scaled: too small to show, no parentheses
      {12.34f, 15.0f, 4, 3, 20, 1, 1, 14, "12.3400(*****)"},
      {2.0f, 0.0f, 2, 4, 20, 1, 0, 13, "2.0000"},  // point at p0 - 2 d0 + d1
  };
  for (const Case& c : cases) {
    std::string field(40, ' ');
    PlaceValueWithEsd(c.value, c.esd, c.d1, c.d0, c.p0, field, c.g, c.scaled);
    const std::string expected = std::string(static_cast<std::size_t>(c.first - 1), ' ') + c.cells;
    EXPECT_EQ(field, expected + std::string(40 - expected.size(), ' ')) << c.value << " " << c.esd;
  }
  // A field too short for the notation: the cells that exist are written, nothing beyond.
  std::string narrow(18, ' ');
  PlaceValueWithEsd(10.1234f, 0.00049f, 3, 3, 16, narrow, 1, 0);
  EXPECT_EQ(narrow, "          10.1234(");
  // The routine writes only cells: others keep what the caller had there.
  std::string marked(30, '#');
  PlaceValueWithEsd(1.5f, 0.0f, 3, 3, 20, marked, 1, 0);
  EXPECT_EQ(marked, std::string(15, '#') + "1.500" + std::string(10, '#'));
}

TEST(EsdNotation, IntegerDigits) {
  struct Case {
    int value;
    int position;
    const char* cells;  // cells 1 to 10
  };
  for (const Case& c : {Case{-45, 7, "       -45"}, Case{0, 9, "         0"}, Case{1234, 6, "      1234"},
                        Case{-2147483647 - 1, -1, "2147483648"}}) {
    std::string field(10, ' ');
    int position = 10;
    PlaceIntegerDigits(position, c.value, field);
    EXPECT_EQ(field, c.cells);
    EXPECT_EQ(position, c.position);
  }
}

}  // namespace
}  // namespace ket
