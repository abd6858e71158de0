#include "core/base/text/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

struct CleanCase {
  std::string in;
  std::string out;
  int length;
};

TEST(Text, TidyTextJustifiesAndCountsFromFirstToLastNonBlank) {
  const std::vector<CleanCase> cases = {
      {"  AB C  ", "AB C    ", 4},
      {"        ", "        ", -1},
      {"", "", -1},
      {"A\tB ", "A B ", 3},          // a tab becomes a blank and counts
      {"\x01X\xc8 ", "X\xc8  ", 2},  // controls blanked, code 200 kept
      {"\r\n", "  ", -1},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    int length = 99;
    TidyText(text, length);
    EXPECT_EQ(length, c.length) << c.in;
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(Text, SqueezeTextRemovesEveryBlankAndGivesZeroForBlank) {
  const std::vector<CleanCase> cases = {
      {" A B\tC ", "ABC    ", 3},
      {"     ", "     ", 0},  // not -1 as TidyText gives
      {"ab", "ab", 2},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    int length = 99;
    SqueezeText(text, length);
    EXPECT_EQ(text, c.out) << c.in;
    EXPECT_EQ(length, c.length) << c.in;
  }
}

TEST(Text, CollapseAndCompactBlanks) {
  const std::vector<std::pair<std::string, std::string>> collapse = {
      {"A   B", "A B  "},
      {"   A", " A  "},            // a leading run keeps one blank
      {"A  B\t\tC", "A B\t\tC "},  // controls untouched
      {std::string("A  B\0\0", 6), std::string("A B\0\0 ", 6)},
  };
  for (const auto& [in, out] : collapse) {
    std::string text = in;
    CollapseDoubleBlanks(text);
    EXPECT_EQ(text, out) << in;
  }
  std::string text = "\t a \t b ";
  CompactBlanks(text);
  EXPECT_EQ(text, "a b     ");
}

TEST(Text, SmallCleaners) {
  std::string text = "   ab ";
  LeftJustifyText(text);
  EXPECT_EQ(text, "ab    ");

  text = "a\x7f\xe9\tb";
  BlankUnprintable(text);
  EXPECT_EQ(text, "a   b");

  text = "ab\r \0";
  text.push_back('\0');
  BlankTrailingCarriageReturn(text);
  EXPECT_EQ(text.substr(0, 3), "ab ");
  text = "a\rb";
  BlankTrailingCarriageReturn(text);
  EXPECT_EQ(text, "a\rb");
  BlankCarriageReturns(text);
  EXPECT_EQ(text, "a b");

  text = "a,b,c ";
  BlankCharacter(text, ',');
  EXPECT_EQ(text, "a b c ");
  ReplaceCharacter(text, ' ', '_');
  EXPECT_EQ(text, "a_b_c_");

  EXPECT_EQ(RemoveBlanksCopy(" a\tb c  "), "abc");
  EXPECT_EQ(TextLengthTrimmed(std::string("ab \0 \0", 6)), 2);
  EXPECT_EQ(TextLengthTrimmed("   "), 0);
}

// The field helpers that the listings and the fixed-width records are built with.
TEST(Text, FieldsAreCutOrPaddedAndTrimmedOfBlanksAndNuls) {
  struct FieldCase {
    std::string in;
    std::string fit5;     // FitText(in, 5)
    std::string trimmed;  // TrimmedText
    std::string both;     // TrimmedBothEnds
  };
  const std::vector<FieldCase> cases = {
      {"", "     ", "", ""},
      {"   ", "     ", "", ""},
      {"ab", "ab   ", "ab", "ab"},
      {"  ab  ", "  ab ", "  ab", "ab"},
      {"abcdefg", "abcde", "abcdefg", "abcdefg"},  // a longer text is cut, not kept
      {std::string("ab \0 \0", 6), std::string("ab \0 ", 5), "ab", "ab"},
      {std::string("\0ab", 3), std::string("\0ab  ", 5), std::string("\0ab", 3), std::string("\0ab", 3)},
      {"\tab ", "\tab  ", "\tab", "\tab"},  // only blanks lead off, not tabs
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(FitText(c.in, 5), c.fit5) << c.in;
    EXPECT_EQ(TrimmedText(c.in), c.trimmed) << c.in;
    EXPECT_EQ(TrimmedBothEnds(c.in), c.both) << c.in;
  }
  EXPECT_EQ(FitText("abc", 0), "");
  EXPECT_EQ(Blanks(3), "   ");
  EXPECT_EQ(Blanks(0), "");
  EXPECT_EQ(Blanks(-2), "");
}

TEST(Text, CaseTouchesAsciiLettersOnly) {
  std::string text = "aZ9_{\xe9}";
  ToUpperCase(text);
  EXPECT_EQ(text, "AZ9_{\xe9}");
  ToLowerCase(text);
  EXPECT_EQ(text, "az9_{\xe9}");
  text = "abcd";
  ToUpperCase(text, 2);
  EXPECT_EQ(text, "ABcd");
  ToLowerCase(text, 0);
  EXPECT_EQ(text, "ABcd");
  ToLowerCase(text, 10);
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(UpperCaseCopy("fe3+"), "FE3+");
  EXPECT_EQ(LowerCaseCopy("CL"), "cl");
  EXPECT_EQ(CapitaliseFirstLetter(" \tcarbon atom"), " \tCarbon atom");
  char c = 'q';
  UpperCaseChar(c);
  EXPECT_EQ(c, 'Q');
  for (const auto& [in, out] : std::vector<std::pair<char, char>>{
           {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'`', '`'}, {'{', '{'}, {'5', '5'}, {'\xe9', '\xe9'}})
    EXPECT_EQ(UpperCaseOf(in), out) << in;
}

TEST(Text, CharacterClasses) {
  EXPECT_TRUE(IsLetter('z'));
  EXPECT_FALSE(IsLetter('\xe9'));
  EXPECT_TRUE(IsDigitChar('7'));
  EXPECT_FALSE(IsDigitChar('.'));
  EXPECT_TRUE(IsWhiteSpace('\f'));
  EXPECT_FALSE(IsWhiteSpace('\0'));
  EXPECT_TRUE(AllLetters("AB"));
  EXPECT_FALSE(AllLetters("AB  "));  // padding is not a letter
  EXPECT_TRUE(AllLettersOrDigits("C12"));
  EXPECT_FALSE(AllLettersOrDigits("C 12"));
  int value = 5;
  DigitValue(' ', value);
  EXPECT_EQ(value, 0);
  DigitValue('x', value);
  EXPECT_EQ(value, -1);
  DigitValue('8', value);
  EXPECT_EQ(value, 8);
}

TEST(Text, ComparisonsIgnoreCaseAndPadding) {
  EXPECT_TRUE(EqualNoCase("Fe", "FE  "));
  EXPECT_FALSE(EqualNoCase("Fe", "F e"));
  EXPECT_FALSE(EqualNoCase("Fe", "Fex"));
  EXPECT_TRUE(EqualNoCaseNoBlanks("F e", "FE"));
  EXPECT_FALSE(EqualNoCaseNoBlanks("F\te", "FE"));  // only the blank is skipped
  EXPECT_TRUE(EqualCharNoCase('a', 'A'));

  const std::vector<std::string> list = {"CL", "C", "", "cl"};
  EXPECT_EQ(FindTextInList("cl", list), 1);
  EXPECT_EQ(FindTextInList("c  ", list), 2);
  EXPECT_EQ(FindTextInList(" CL", list), 0);  // a leading blank counts
  EXPECT_EQ(FindTextInList("   ", list), 3);
  EXPECT_EQ(FindTextInList("Br", list), 0);
}

TEST(Text, BinarySearchAndIndexSort) {
  const std::vector<std::string> sorted = {"AL", "C", "CL", "FE", "O"};
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(BinarySearchText(sorted[static_cast<std::size_t>(k - 1)] + "  ", 5, sorted), k);
  EXPECT_EQ(BinarySearchText("cl", 5, sorted), 0);  // case matters
  EXPECT_EQ(BinarySearchText("B", 5, sorted), 0);

  std::vector<int> index(3, 0);
  IndexSortTexts(3, std::vector<std::string>{"b", "a", "c"}, index);
  EXPECT_EQ(index, (std::vector<int>{2, 1, 3}));
  std::vector<int> one(1, 0);
  IndexSortTexts(1, std::vector<std::string>{"x"}, one);
  EXPECT_EQ(one, std::vector<int>{1});

  // Texts of different lengths order as if blank-padded ("a" before "a!", "fig" equal to "fig ").
  const std::vector<std::string> texts = {"pear", "apple", "fig", "a",    "fig ",
                                          "zz",   "a!",    "Fig", "kiwi", "b"};
  std::vector<int> order(texts.size(), 0);
  IndexSortTexts(static_cast<int>(texts.size()), texts, order);
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::string& prev = texts[static_cast<std::size_t>(order[k - 1] - 1)];
    const std::string& next = texts[static_cast<std::size_t>(order[k] - 1)];
    std::string p = prev, q = next;
    p.resize(8, ' ');
    q.resize(8, ' ');
    EXPECT_LE(p, q);
  }
  std::vector<int> seen = order;
  std::sort(seen.begin(), seen.end());
  for (int k = 1; k <= static_cast<int>(seen.size()); ++k)
    EXPECT_EQ(seen[static_cast<std::size_t>(k - 1)], k);
}

TEST(Text, CentringRoundsDifferentlyInTheTwoRoutines) {
  EXPECT_EQ(CentreText("ABC", 10), "   ABC    ");    // offset 5 - 2 = 3
  EXPECT_EQ(CentreText("  ABCD ", 9), "   ABCD  ");  // offset 5 - 2 = 3
  EXPECT_EQ(CentreText("ABCDEFGH", 5), "ABCDE");
  EXPECT_EQ(CentreText("", 4), "    ");

  std::string field = "xxxxxxxxxxxx";
  CentreTextAndWrite(0, 9, field, "ABCD");
  EXPECT_EQ(field, "  ABCD      ");  // offset (9 - 4) / 2 = 2; the whole field blanked
  field.clear();
  CentreTextAndWrite(0, 3, field, "ABCDE");
  EXPECT_EQ(field, "ABC");

  EXPECT_EQ(CentreInPlace("AB      "), "   AB   ");
  EXPECT_EQ(CentreInPlace(" ABCDEF "), " ABCDEF ");
  EXPECT_EQ(CentreInPlace(" ABCDEFG"), "ABCDEFG ");  // used part one short of the length: justified only
  EXPECT_EQ(CentreInPlace("    "), "    ");
}

TEST(Text, CentreTextAndWriteFramesTheLineInTheListing) {
  test::ListingCapture listing;
  ASSERT_TRUE(listing.opened());
  std::string field;
  CentreTextAndWrite(1, 9, field, "ABCD");
  EXPECT_EQ(listing.Text(), "  *  ABCD   *\n");
}

TEST(Text, JoinAndConcatenate) {
  const std::vector<std::string> parts = {" ab  ", "c ", "d"};
  EXPECT_EQ(JoinTexts(parts, ", "), " ab, c, d");  // the separator keeps its trailing blank
  EXPECT_EQ(JoinTexts(parts, ","), " ab,c,d");
  EXPECT_EQ(JoinTexts(std::vector<std::string>{"a", "  ", "b"}, ", "), "a,, b");
  EXPECT_EQ(JoinTexts(std::vector<std::string>{}, ","), "");
  EXPECT_EQ(ConcatenateTexts(parts, 3), " abc  d  ");
}

TEST(Text, FormatDurationLayouts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {5, " 5 sec"},
      {59, "59 sec"},
      {-5, "-5 sec"},
      {-100, "** sec"},
      {60, " 1min   0sec"},
      {90, " 1min  30sec"},
      {600, "10min"},
      {3599, "59min"},
      {3661, " 1h   1min"},
      {86399, "23h  59min"},
      {90000, "  1  day"},
      {100 * 86400, "100  day"},
      {2000 * 86400, "***  day"},
  };
  for (const auto& [seconds, text] : cases) {
    std::string expected = text;
    expected.resize(15, ' ');
    EXPECT_EQ(FormatDuration(seconds), expected) << seconds;
  }
}

TEST(Text, NulTerminatedConversions) {
  std::string field = "abc     ";
  EXPECT_EQ(ToCString(field, 2), std::string("a\0       ", 9));
  EXPECT_EQ(ToCString(field, 10), std::string("abc\0     ", 9));
  EXPECT_EQ(ToCString(field, 1), std::string("\0        ", 9));
  EXPECT_EQ(ToCString(field, 3), std::string("ab\0      ", 9));
  EXPECT_EQ(NulTerminatedCopy("ab  "), std::string("ab\0 ", 4));
  EXPECT_EQ(NulTerminatedCopy("abcd"), "abcd");
  EXPECT_EQ(CopyUntilNul(std::string("ab\0cd", 5)), "ab   ");
  EXPECT_EQ(CopyUntilNul("abc"), "abc");
}

}  // namespace
}  // namespace ket
