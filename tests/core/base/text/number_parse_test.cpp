#include "core/base/text/number_parse.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {
namespace {

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// --- GETNUM ---

TEST(Getnum, ReadsExponentsCaseFoldedAndKeepsMantissaAsInteger) {
  std::array<float, 6> reals{};
  std::array<int, 6> ints{};
  int count = -1;
  GETNUM("1 -2.5 3E2 4e-1", reals, ints, count);
  EXPECT_EQ(GetnumStatus, 0);
  EXPECT_EQ(GetnumMessage, "");
  ASSERT_EQ(count, 4);
  EXPECT_EQ(reals[0], 1.0f);
  EXPECT_EQ(reals[1], -2.5f);
  EXPECT_EQ(reals[2], 300.0f);
  EXPECT_EQ(reals[3], 0.4f);
  EXPECT_EQ(ints, (std::array<int, 6>{1, -2, 3, 4, 0, 0}));
}

TEST(Getnum, WordCases) {
  struct Case {
    const char* text;
    int count;
    float first;
    int first_int;
    int status;
    std::string_view message;
  };
  const Case cases[] = {
      {"1.2.3", 1, 1.23f, 1, 0, ""},
      {"1 x 3", 1, 1.0f, 1, -1, kGetnumNotNumber},
      {"1,2", 0, 0.0f, 0, -1, kGetnumNotNumber},
      {"+5", 0, 0.0f, 0, -1, kGetnumDigitLimit},
      {"5-3", 0, 0.0f, 0, -1, kGetnumDigitLimit},
      {"1E2.5", 0, 0.0f, 0, -1, kGetnumDigitLimit},
      {"1E2E3", 0, 0.0f, 0, -1, kGetnumDigitLimit},
      {"   ", 0, 0.0f, 0, 0, ""},
      {"E5", 1, 0.0f, 0, 0, ""},
      {"12.5E-1", 1, 1.25f, 12, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::array<float, 4> reals{};
    std::array<int, 4> ints{};
    int count = -1;
    GETNUM(c.text, reals, ints, count);
    EXPECT_EQ(count, c.count);
    EXPECT_FLOAT_EQ(reals[0], c.first);
    EXPECT_EQ(ints[0], c.first_int);
    EXPECT_EQ(GetnumStatus, c.status);
    EXPECT_EQ(GetnumMessage, c.message);
  }
}

TEST(Getnum, LoneMinusIsNegativeZeroAndCounted) {
  std::array<float, 2> reals{};
  std::array<int, 2> ints{};
  int count = 0;
  GETNUM("-", reals, ints, count);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(std::signbit(reals[0]));
  EXPECT_EQ(ints[0], 0);
}

TEST(Getnum, DigitsAccumulateByPowersOfTenNotByCorrectRounding) {
  // d * 10^p summed in float gives the last bit below the nearest float.
  std::array<float, 1> reals{};
  int count = 0;
  GETNUM("3.14159265", reals, count);
  EXPECT_EQ(Bits(reals[0]), 0x40490fd9u);
}

TEST(Getnum, StopsAtArrayCapacityAndReportsIt) {
  Array<float> reals(2);
  FixedArray<int, 3> ints;
  int count = 0;
  GETNUM("1 2 3", reals, ints, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(reals(2), 2.0f);
  EXPECT_EQ(ints(3), 0);
  EXPECT_EQ(GetnumStatus, -1);
  EXPECT_EQ(GetnumMessage, kGetnumArrayFull);

  // A successful call and ClearNumberReadError both reset the state.
  GETNUM("7", reals, ints, count);
  EXPECT_EQ(GetnumStatus, 0);
  EXPECT_EQ(GetnumMessage, "");
  GETNUM("x", reals, count);
  EXPECT_EQ(GetnumStatus, -1);
  ClearNumberReadError();
  EXPECT_EQ(GetnumStatus, 0);
  EXPECT_EQ(GetnumMessage, "");
}

// --- ReadNumbersFromText ---

TEST(ReadNumbersFromText, RequestSemantics) {
  struct Case {
    const char* text;
    int request_in;
    int count;
    int request_out;
  };
  const Case cases[] = {
      {"1 2 3", 2, 2, 2}, {"1 2 3", 3, 3, 1}, {"1 2 3", 5, 3, 1}, {"1 2 3", 0, 3, 1}, {"1 x 3", 0, 1, -1},
      {"+4", 0, 0, -1},   {"1E2", 0, 0, -1},  {"   ", 7, 0, 7},   {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    std::array<float, kReadNumbersCount> reals{};
    std::array<int, kReadNumbersCount> ints{};
    int count = -1;
    int request = c.request_in;
    ReadNumbersFromText(text, reals, ints, count, request);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(request, c.request_out);
  }
}

TEST(ReadNumbersFromText, ValuesTidyingAndArrays) {
  std::string text = "\t -3.75  12 - 3.14159265";
  std::array<float, kReadNumbersCount> reals;
  reals.fill(9.0f);
  std::array<int, kReadNumbersCount> ints;
  ints.fill(99);
  int count = 0;
  int request = 0;
  ReadNumbersFromText(text, reals, ints, count, request);
  EXPECT_EQ(text.substr(0, 5), "-3.75");  // control characters blanked, left-justified
  ASSERT_EQ(count, 4);
  EXPECT_EQ(request, 1);
  EXPECT_FLOAT_EQ(reals[0], -3.75f);
  EXPECT_EQ(ints[0], -3);
  EXPECT_EQ(reals[1], 12.0f);
  EXPECT_TRUE(std::signbit(reals[2]));
  EXPECT_EQ(Bits(reals[3]), 0x40490fd9u);
  EXPECT_EQ(reals[4], 0.0f);  // every real is cleared
  EXPECT_EQ(ints[4], 99);     // the integers are not
}

TEST(ReadNumbersFromText, LongWordIsCutAtEightyCharacters) {
  std::string text = std::string(80, '0') + "12345 7";
  std::array<float, kReadNumbersCount> reals{};
  std::array<int, kReadNumbersCount> ints{};
  int count = 0;
  int request = 0;
  ReadNumbersFromText(text, reals, ints, count, request);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(reals[0], 0.0f);
  EXPECT_EQ(ints[1], 12345);
  EXPECT_EQ(ints[2], 7);
}

TEST(ReadNumbersFromText, StopsAtFortyNumbers) {
  std::string forty;
  for (int i = 1; i <= 40; ++i) forty += std::to_string(i) + " ";
  for (const bool one_more : {false, true}) {
    std::string text = forty + (one_more ? "41" : "");
    std::array<float, kReadNumbersCount> reals{};
    std::array<int, kReadNumbersCount> ints{};
    int count = 0;
    int request = 0;
    ReadNumbersFromText(text, reals, ints, count, request);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(ints[39], 40);
    EXPECT_EQ(request, one_more ? -1 : 1);
  }
}

TEST(ReadNumbersFromTextLenient, TakesLeadingNumberOfEachWord) {
  std::string text = "+4.5x -2.5 abc .25.5";
  std::array<float, kReadNumbersCount> reals{};
  std::array<int, kReadNumbersCount> ints{};
  int count = 0;
  int request = 0;
  ReadNumbersFromTextLenient(text, reals, ints, count, request);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(request, 1);
  EXPECT_EQ(reals[0], 4.5f);
  EXPECT_EQ(ints[0], 5);
  EXPECT_EQ(reals[1], -2.5f);
  EXPECT_EQ(ints[1], -3);
  EXPECT_EQ(reals[2], 0.0f);
  EXPECT_FLOAT_EQ(reals[3], 0.25f);
  EXPECT_EQ(WordToReal(" 5"), 0.0f);  // a blank ends the walk before any digit
}

// --- TakeTrailingIntMatrix ---

class TrailingMatrixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TrailingIntMatrix = FixedArray<int, 3, 3>{7, 7, 7, 7, 7, 7, 7, 7, 7};
    TrailingMatrixGiven = 0;
  }
  void SetLine(const std::string& text) {
    DirectiveLine = text;
    DirectiveLine.resize(kDirectiveLineLength, ' ');
  }
};

TEST_F(TrailingMatrixTest, NineIntegersFillTheMatrixRowByRow) {
  SetLine("REINDEX 1 2 3 4 5 6 7 8 -9");
  std::string line;
  int length = 0;
  TakeTrailingIntMatrix(line, length);
  EXPECT_EQ(line, "REINDEX");
  EXPECT_EQ(length, 7);
  EXPECT_EQ(TextLengthTrimmed(DirectiveLine), 7);
  EXPECT_EQ(TrailingMatrixGiven, 1);
  EXPECT_EQ(TrailingIntMatrix, (FixedArray<int, 3, 3>{1, 4, 7, 2, 5, 8, 3, 6, -9}));  // by columns
}

TEST_F(TrailingMatrixTest, OtherCountsAreRemovedButLeaveTheMatrix) {
  for (const char* text : {"KEY 1 0 0 0 1 0 0 0", "KEY 1 0 0 0 1 0 0 0 -1 5"}) {
    SCOPED_TRACE(text);
    SetLine(text);
    std::string line;
    int length = 0;
    TakeTrailingIntMatrix(line, length);
    EXPECT_EQ(line, "KEY");
    EXPECT_EQ(length, 3);
    EXPECT_EQ(TrailingMatrixGiven, 0);
    EXPECT_EQ(TrailingIntMatrix(1, 1), 7);
  }
}

TEST_F(TrailingMatrixTest, NonNumericLastWordStopsAtOnce) {
  SetLine("KEY 1 0 0 0 1 0 0 0 X");
  std::string line;
  int length = 0;
  TakeTrailingIntMatrix(line, length);
  EXPECT_EQ(line, "KEY 1 0 0 0 1 0 0 0 X");
  EXPECT_EQ(length, 21);
  EXPECT_EQ(TrailingMatrixGiven, 0);
}

// --- The real-number state machine ---

TEST(ParseRealNumber, StateTable) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"1.5E2", true, 150.0f}, {"1D-1", true, 0.1f},  {"1.5e+2  ", true, 150.0f}, {"1.5,", true, 1.5f},
      {"- 3", true, -3.0f},    {"E5", true, 0.0f},     {".5;", true, 0.5f},       {"1.5,2", false, 0.0f},
      {"1.5 2", false, 0.0f},  {"1E", false, 0.0f},    {"1E-", false, 0.0f},      {"-", false, 0.0f},
      {"", false, 0.0f},       {"1x", false, 0.0f},    {"1.2.3", false, 0.0f},    {"+-1", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float value = -7.0f;
    bool ok = !c.ok;
    ParseRealNumber(c.text, value, ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(value, c.value);
  }
}

TEST(ParseRealNumber, SpecialValues) {
  float value = 0.0f;
  bool ok = false;
  ParseRealNumber("-,", value, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(std::signbit(value));
  ParseRealNumber("2E0.5", value, ok);  // a fractional exponent is a float power
  EXPECT_TRUE(ok);
  EXPECT_FLOAT_EQ(value, 2.0f * std::sqrt(10.0f));
  ParseRealNumber("3.14159265", value, ok);  // m / f in float
  EXPECT_EQ(Bits(value), 0x40490fdbu);
}

TEST(ParseRealFields, ReadsOnlyRealFields) {
  const std::vector<std::string> texts = {"1.5", "abc", "2E1x", "7"};
  std::array<float, 3> values{};
  int status = -9;
  ParseRealFields(texts, 4, "RARI", values, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(values, (std::array<float, 3>{1.5f, 20.0f, 0.0f}));

  ParseRealFields(std::vector<std::string>{"1", "-", "3"}, 3, "RRR", values, status);
  EXPECT_EQ(status, 2);
  ParseRealFields(texts, 4, "RRRR", values, status);
  EXPECT_EQ(status, 1);  // "abc" begins no number
  std::array<float, 1> one{};
  ParseRealFields(texts, 4, "RARR", one, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(one[0], 1.5f);
}

// --- Digit scans ---

TEST(TextToReal, DecimalWordsAndTheirText) {
  std::string text = " -12.5";
  int status = -9;
  EXPECT_EQ(TextToReal(text, status), -12.5f);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text.substr(0, static_cast<std::size_t>(TextLengthTrimmed(text))), "12.5");

  struct Case {
    const char* text;
    float value;
  };
  for (const Case& c : {Case{"+3", 3.0f}, Case{"", 0.0f}, Case{".5", 0.5f}, Case{"7.", 7.0f}, Case{"1.2.5", 1.25f}}) {
    SCOPED_TRACE(c.text);
    std::string t = c.text;
    EXPECT_FLOAT_EQ(TextToReal(t, status), c.value);
    EXPECT_EQ(status, 0);
  }
  text = "3.14159265";
  EXPECT_EQ(Bits(TextToReal(text)), 0x40490fd9u);
}

TEST(TextToReal, RejectsWhatIsNoNumber) {
  for (const char* bad : {"1.2E3", "12a", "1 2", "--5", "x"}) {
    SCOPED_TRACE(bad);
    std::string text = bad;
    int status = 0;
    EXPECT_EQ(TextToReal(text, status), 0.0f);
    EXPECT_EQ(status, -1);
    text = bad;
    EXPECT_TRUE(std::isnan(TextToReal(text)));
  }
}

TEST(TextToRealE, ExponentFormsGoToFreeFormatInput) {
  struct Case {
    const char* text;
    float value;
  };
  const Case good[] = {{"1.2E3", 1200.0f},   {" -4.5e-2 ", -0.045f}, {"1.5e3,7", 1500.0f},
                       {"2.5E+1 xyz", 25.0f}, {"1.0e-50", 0.0f},      {"12.5", 12.5f}};
  for (const Case& c : good) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    int status = -9;
    EXPECT_EQ(TextToRealE(text, status), c.value);
    EXPECT_EQ(status, 0);
  }
  std::string text = "1.2E3";
  TextToRealE(text);
  EXPECT_EQ(text, "1.2E3");  // left unchanged
  for (const char* bad : {"e", "1e", "1e50", "1.5ex", "E5"}) {
    SCOPED_TRACE(bad);
    std::string t = bad;
    int status = 0;
    EXPECT_EQ(TextToRealE(t, status), 0.0f);
    EXPECT_EQ(status, -1);
  }
}

TEST(ParseSignedInteger, Cases) {
  struct Case {
    const char* text;
    int value;
    int status;
    int last;
  };
  const Case cases[] = {
      {"  - 42abc", -42, 0, 6}, {"+7", 7, 0, 2},   {"123", 123, 0, 3}, {"x", 0, 1, 0},
      {"   ", 0, 1, 0},         {"- ", 0, 1, 0},   {"-x1", 0, 1, 0},   {"99999999999", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int value = -1;
    int status = -1;
    int last = -1;
    ParseSignedInteger(c.text, value, status, last);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(last, c.last);
  }
}

// --- File header ---

class HeaderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UnitClose(unit_);
    std::filesystem::remove(path_);
  }
  void OpenWith(const std::string& contents) {
    path_ = (std::filesystem::temp_directory_path() /
             ("ket_header_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
    std::ofstream(path_) << contents;
    unit_ = UnitNewNumber();
    UnitOpenSpec how;
    how.status = "old";
    ASSERT_EQ(UnitOpen(unit_, path_, how), 0);
  }
  std::string path_;
  int unit_ = 0;
};

TEST_F(HeaderTest, CountsHashLinesAndRewinds) {
  OpenWith("species table\n  12\n# a\n# b\n1 2 3\n");
  std::string line;
  int number = 0;
  int header = 0;
  int status = -9;
  ReadHeaderNumberAndLength(unit_, line, number, header, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(header, 4);
  ASSERT_EQ(UnitReadLine(unit_, line), 0);
  EXPECT_EQ(line, "species table");
}

TEST_F(HeaderTest, ShortFileOrBadNumberIsReported) {
  for (const char* contents : {"only one line\n", "title\n12x\n"}) {
    SCOPED_TRACE(contents);
    OpenWith(contents);
    std::string line;
    int number = -1;
    int header = -1;
    int status = 0;
    ReadHeaderNumberAndLength(unit_, line, number, header, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(number, 0);
    UnitClose(unit_);
  }
}

// --- A number at a text position ---

TEST(ParseRealAfter, WalksAlongTheText) {
  const std::string text = "CELL 10.5 20.1";
  int pos = 4;
  float value = 0.0f;
  int status = -1;
  ParseRealAfter(text, pos, value, status);
  EXPECT_EQ(value, 10.5f);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pos, 9);
  ParseRealAfter(text, pos, value, status);
  EXPECT_EQ(value, 20.1f);
  EXPECT_EQ(pos, 14);
  ParseRealAfter(text, pos, value, status);  // at the end
  EXPECT_EQ(status, 2);
  pos = 15;
  ParseRealAfter(text, pos, value, status);  // beyond it
  EXPECT_EQ(status, 1);

  pos = 0;
  ParseRealAfter("-0.25x", pos, value, status);
  EXPECT_EQ(value, -0.25f);
  EXPECT_EQ(pos, 5);
  pos = 0;
  ParseRealAfter("+5", pos, value, status);
  EXPECT_EQ(status, 2);
}

TEST(ParseRealAfterName, FindsTheNameFirst) {
  float value = 7.0f;
  int status = -1;
  ParseRealAfterName("TEMP 300", "TEMP  ", value, status);
  EXPECT_EQ(value, 300.0f);
  EXPECT_EQ(status, 0);
  ParseRealAfterName("TEMPERATURE 300", "TEMP", value, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(value, 0.0f);
  value = 7.0f;
  ParseRealAfterName("PRESSURE 1", "temp", value, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(value, 7.0f);  // untouched
  ParseRealAfterName("TEMP", "TEMP", value, status);
  EXPECT_EQ(status, 1);
}

TEST(ParseRealAndInteger, StatusAndStop) {
  struct Case {
    const char* text;
    float value;
    int status;
    int stop;
  };
  const Case cases[] = {
      {"1.5E", 0.0f, 6, 4}, {"-", 0.0f, 2, 1},    {"1e+", 0.0f, 7, 3},  {"12,5", 12.0f, 0, 3},
      {"12 5", 12.0f, 0, 3}, {"3.5x", 3.5f, 0, 3}, {"2.5  ", 2.5f, 0, 3}, {"x", 0.0f, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float value = -1.0f;
    int status = -1;
    int stop = -1;
    ParseRealAndInteger(c.text, value, status, &stop);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(stop, c.stop);
  }
}

}  // namespace
}  // namespace ket
