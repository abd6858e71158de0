#include "core/base/text/words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

TEST(Words, SplitFirstWordLeavesTheRestJustified) {
  std::string text = "  AB  CD ";
  int rest = -9, length = -9;
  std::string word;
  SplitFirstWord(text, &rest, &word, &length);
  EXPECT_EQ(word, "AB");
  EXPECT_EQ(length, 2);
  EXPECT_EQ(text, "CD       ");
  EXPECT_EQ(rest, 2);

  text = "X";
  SplitFirstWord(text, &rest, &word, &length);
  EXPECT_EQ(word, "X");
  EXPECT_EQ(length, 1);
  EXPECT_EQ(text, " ");
  EXPECT_EQ(rest, 0);

  text = "    ";
  SplitFirstWord(text, &rest, &word, &length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(rest, 0);
  EXPECT_EQ(word, "");

  text = "ABCD E";
  SplitFirstWord(text, nullptr, nullptr, &length);  // outputs are optional
  EXPECT_EQ(length, 4);
  EXPECT_EQ(text, "E     ");
}

TEST(Words, SplitWordsStopsWhenTheArrayIsFull) {
  std::vector<std::string> words(3, "old");
  int count = 0;
  SplitWords("  p 21  21 21 extra", words, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(words, (std::vector<std::string>{"p", "21", "21"}));
  SplitWords("one", words, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(words, (std::vector<std::string>{"one", "", ""}));
}

TEST(Words, TakeFirstWordCutsAtEightyCharacters) {
  std::string text = " AB CD";
  std::string word = "old";
  int rest = 0, length = -1;
  TakeFirstWord(text, rest, word, length);
  EXPECT_EQ(word, "");
  EXPECT_EQ(length, 0);
  EXPECT_EQ(text, "AB CD ");
  EXPECT_EQ(rest, 5);

  text = "AB";
  TakeFirstWord(text, rest, word, length);
  EXPECT_EQ(word, "AB");
  EXPECT_EQ(length, 2);
  EXPECT_EQ(rest, -1);

  text = std::string(80, 'w') + "0123456789 X";
  TakeFirstWord(text, rest, word, length);
  EXPECT_EQ(word, std::string(80, 'w'));
  EXPECT_EQ(length, 80);
  EXPECT_EQ(text.substr(0, 12), "0123456789 X");
  EXPECT_EQ(rest, 12);

  text = "a\tb  c\x01";  // a control character stays in the word, the rest is tidied
  TakeFirstWord(text, rest, word, length);
  EXPECT_EQ(word, "a\tb");
  EXPECT_EQ(text.substr(0, 1), "c");
  EXPECT_EQ(rest, 1);
}

TEST(Words, QuotedTexts) {
  std::vector<std::string> strings(4);
  int count = 0;
  ExtractQuotedStrings("'P 1' '' 'x y", strings, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(strings[0], "P 1");

  std::vector<std::string> one(1);
  ExtractQuotedStrings("'a' 'b'", one, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(one[0], "a");

  std::vector<std::string> words(6);
  SplitWordsQuoted("a 'b c' '' 'd e", words, count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(words, (std::vector<std::string>{"a", "b c", " ", "d e", "", ""}));
  SplitWordsQuoted("x\ty\r\nit's", words, count);  // an apostrophe inside a word is ordinary
  EXPECT_EQ(count, 3);
  EXPECT_EQ(words[2], "it's");

  std::vector<std::string> two(2);
  SplitWordsQuoted("a b c d", two, count);  // more words than room: the array's size holds
  EXPECT_EQ(count, 2);
  EXPECT_EQ(two, (std::vector<std::string>{"a", "b"}));
}

TEST(Words, StepBackToBreak) {
  const std::vector<std::tuple<std::string, int, int>> cases = {
      {"ab cdef", 7, 2},   // at the f: back to before the blank
      {"ab cdef", 3, 2},   // on a blank
      {"dir/file", 6, 3},  // at the separator's right: before it
      {"dir/file", 4, 3},  // on the separator
      {"abcdef", 5, 0},    // no break
  };
  for (const auto& [text, start, result] : cases) {
    int position = start;
    StepBackToBreak(text, position);
    EXPECT_EQ(position, result) << text << " " << start;
  }
}

struct ReplaceCase {
  std::string text;
  std::string sub1;
  std::string replacement;
  std::string result;
  int count;
  std::string report;  // the detail line written on the listing, if any
};

TEST(Words, ReplaceKeepsTheTextSizeAndReportsMisuse) {
  const std::vector<ReplaceCase> cases = {
      {"abcabc", "bc", "X", "aXaX  ", 2, ""},
      {"abcabc     ", "bc", "XYZ", "aXYZaXYZ   ", 2, ""},
      {"xxbc", "bc", "XYZ", "xxbc", -1, "  Some replaceable elements remain!"},
      {"abcabc", "bc", "XYZ", "aXYZab", 1, ""},    // the shift pushes the second c out
      {"abcabc", "bc  ", "   ", "aa    ", 2, ""},  // an all-blank replacement deletes
      {"aaa      ", "a", "ab", "ababab   ", 3, ""},
      {"abc", "b ", "b", "abc", 0, "  Replacement = original!"},
      {"abc", "   ", "x", "abc", 0, "  Null SUB1 not allowed!"},
      {"", "a", "b", "", 0, "  Null string not allowed!"},
      {"XaX ", "X", "YY", "YYaX", -2, "  Some replaceable elements remain!"},  // the first made stays
  };
  for (const auto& c : cases) {
    test::ListingCapture listing;
    ASSERT_TRUE(listing.opened());
    std::string text = c.text;
    int count = 77;
    S_REP(text, c.sub1, c.replacement, &count);
    EXPECT_EQ(text, c.result) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    if (c.report.empty()) {
      EXPECT_EQ(listing.Text(), "") << c.text;
    } else {
      const bool serious = c.report.find("Null") != std::string::npos;
      EXPECT_EQ(listing.Text(), std::string(" \n") +
                                    (serious ? "S_REP - Serious error!" : "S_REP - Warning!") + "\n" +
                                    c.report + "\n")
          << c.text;
    }
  }
}

TEST(Words, RemoveSubstringSearchesAtFullSize) {
  std::string text = "H 1 1";
  int count = 0;
  RemoveSubstring(text, " 1", &count);
  EXPECT_EQ(text, "H    ");
  EXPECT_EQ(count, 2);

  // Trailing blanks of the substring take part in the search but not in the removal.
  text = "H 1 1";
  RemoveSubstring(text, " 1 ", &count);
  EXPECT_EQ(text, "H 1  ");
  EXPECT_EQ(count, 1);

  text = "abc";
  RemoveSubstring(text, "  ", &count);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(count, 0);
}

TEST(Words, InsertAndDelete) {
  std::string text = "abcdef";
  InsertBlanks(text, 3, 2);
  EXPECT_EQ(text, "abcdef");
  InsertBlanks(text, 3, 4);
  EXPECT_EQ(text, "ab  cd");
  text = "abcdef";
  InsertBlanks(text, 4, 99);
  EXPECT_EQ(text, "abc   ");

  text = "abcdef";
  InsertText(text, 2, "XY  ");
  EXPECT_EQ(text, "aXYbcd");
  InsertText(text, 6, "123");
  EXPECT_EQ(text, "aXYbc1");
  InsertText(text, 7, "z");
  EXPECT_EQ(text, "aXYbc1");

  text = "abcdef";
  DeleteCharacters(text, 2, 3);
  EXPECT_EQ(text, "adef  ");
  DeleteCharacters(text, 3);
  EXPECT_EQ(text, "ad    ");
  DeleteCharacters(text, 0, 0);
  EXPECT_EQ(text, "ad    ");
}

TEST(Words, RemoveParenthesisedTakesTheFirstClosingBracket) {
  std::string text = "C(1)O(2)";
  RemoveParenthesised(text);
  EXPECT_EQ(text, "CO      ");
  text = "a(b(c)d)e";
  RemoveParenthesised(text);
  EXPECT_EQ(text, "ad)e     ");
  text = "ab(";
  RemoveParenthesised(text);
  EXPECT_EQ(text, "ab(");
}

TEST(Words, AppendsGrowTheText) {
  std::string text = "abc   ";
  AppendAfterBlank(text, "de ");
  EXPECT_EQ(text, "abc de ");  // the addition at its full size
  text = "abc";
  AppendAfterBlank(text, "d");
  EXPECT_EQ(text, "abc d");
  text = "x  ";
  AppendWithLineEnd(text, "y");
  EXPECT_EQ(text, "xy\r\n");
}

}  // namespace
}  // namespace ket
