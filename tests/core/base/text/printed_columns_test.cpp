#include "core/base/text/printed_columns.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"

namespace ket {
namespace {

// Opens a scratch text file on a free unit; Text() closes it and gives what was written.
class WrittenUnit {
 public:
  // Tests run in parallel processes: one file per test.
  WrittenUnit()
      : path_(std::filesystem::temp_directory_path() /
              (std::string("ket_printed_columns_") + testing::UnitTest::GetInstance()->current_test_info()->name())) {
    UnitOpenSpec how;
    how.status = "replace";
    unit_ = UnitNewNumber();
    EXPECT_EQ(UnitOpen(unit_, path_.string(), how), 0);
  }
  ~WrittenUnit() { std::filesystem::remove(path_); }
  int unit() const { return unit_; }
  std::string Text() {
    UnitClose(unit_);
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path path_;
  int unit_ = 0;
};

TEST(PrintedColumns, FormatColumnsMakesCellsByKind) {
  const bool mask[] = {true, true, true, true, false};
  const int kinds[] = {1, 3, 23, 20, 1};
  const int ints[] = {-42, 0, 0, 0, 9};
  const float reals[] = {0, 0, 3.14159f, 2.5f, 0};
  const std::vector<std::string> texts = {"", "Atom", "", "", ""};
  WrittenUnit out;
  FormatColumns(mask, kinds, ints, reals, texts, out.unit());
  // Kinds 2 and 5 make no cell; no entry selected writes nothing.
  const int other_kinds[] = {2, 5, 1, 1, 1};
  FormatColumns(mask, other_kinds, {}, {}, texts, out.unit());
  const bool none[] = {false, false, false, false, false};
  FormatColumns(none, kinds, ints, reals, texts, out.unit());
  EXPECT_EQ(out.Text(), "-42          Atom   3.142     3.        \n");
}

TEST(PrintedColumns, TextCellsAreCentredUpToEightCharacters) {
  const bool mask[] = {true, true, true};
  const int kinds[] = {3, 3, 3};
  const std::vector<std::string> texts = {"  C1", "ABCDEFGHI", "ABCDEFGHIJKL"};
  WrittenUnit out;
  FormatColumns(mask, kinds, {}, {}, texts, out.unit());
  EXPECT_EQ(out.Text(), "    C1    ABCDEFGHI ABCDEFGHIJ\n");
}

TEST(PrintedColumns, TextListsAndBanners) {
  const std::vector<std::string> names = {"C1  ", "C2", "N1   "};
  WrittenUnit out;
  WriteTextList(names, 3, out.unit(), "Atoms: ");
  WriteTextList(names, 1, out.unit(), "Atom:   ");
  WriteTextList(names, 2, out.unit());
  WriteTextList(names, 0, out.unit(), "none");
  const std::vector<std::string> lines = {"0123456789", std::string(80, 'x'), "left  "};
  const char codes[] = {'c', 'c', 'L'};
  WriteBannerBox(out.unit(), lines, codes);
  const std::string ruler = " " + std::string(78, '+') + "\n";
  EXPECT_EQ(out.Text(), "Atoms: C1,C2,N1\nAtom:   C1\nC1,C2\n" + ruler + "\n" + std::string(34, ' ') + "0123456789\n" +
                            " " + std::string(80, 'x') + "\n left\n\n" + ruler);
}

TEST(PrintedColumns, QuotesAndBrackets) {
  EXPECT_EQ(QuoteText("abc  "), "'abc'");
  EXPECT_EQ(QuoteText("   "), "''");
  EXPECT_EQ(UnquoteText("'abc'  "), " abc ");
  EXPECT_EQ(UnquoteText("  \"x y\""), "   x y ");
  EXPECT_EQ(UnquoteText("'abc\""), "'abc\"");
  EXPECT_EQ(UnquoteText("'"), "'");

  struct Case {
    const char* text;
    const char* out;
    int end, status;
  };
  for (const Case& c : std::vector<Case>{{"(a(b)c)d", "a(b)c", 7, 0},
                                         {"[a(b]c", "a(b", 5, 0},
                                         {"{}", "", 2, 0},
                                         {"x(y)", "", 0, 1},
                                         {" (y)", "", 0, 1},
                                         {"(", "", 0, 1},
                                         {"(a(b)", "", 0, 1}}) {
    std::string out = "old";
    int end = -1, status = -1;
    ExtractBracketed(c.text, out, end, status);
    EXPECT_EQ(out, c.out) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
  }
}

TEST(PrintedColumns, LookUpsIgnoreCase) {
  const std::vector<std::string> list = {"C", "CL", "N", "O", "Cl  "};
  const int excluded[] = {2};
  EXPECT_EQ(FindTextIndexExcluding("cl", list), 2);
  EXPECT_EQ(FindTextIndexExcluding("cl", list, excluded), 5);
  EXPECT_EQ(FindTextIndexExcluding("cla", list), 0);
  EXPECT_TRUE(StartsWithNoCase("TEMPerature", "temp"));
  EXPECT_TRUE(StartsWithNoCase("TEMP", "temp    "));
  EXPECT_FALSE(StartsWithNoCase("TE", "temp"));
  EXPECT_FALSE(StartsWithNoCase("TAMP", "temp"));
  EXPECT_TRUE(StartsWithNoCase("anything", "   "));
}

TEST(PrintedColumns, AlignOnDecimalPoint) {
  struct Case {
    std::string text;
    int length, column, size;
    std::string aligned;
    int new_length;
  };
  const Case cases[] = {
      {"1.234", 5, 3, 20, " 1.234", 6},
      {"12.5", 4, 3, 20, "12.5", 4},         // the point already at the column
      {"-3(2)", 5, 4, 20, " -3(2)", 6},      // no point: the parenthesis
      {"abc", 3, 5, 20, "abc", 3},           // neither
      {"1.5", 3, 6, 5, "    1", 5},          // cut to the size
      {"1.5", 3, 60, 80, std::string(40, ' ') + "1.5", 43},  // at most 40 pad characters
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    int length = c.length;
    AlignOnDecimalPoint(" ", text, length, c.column, c.size);
    EXPECT_EQ(text, c.aligned) << c.text;
    EXPECT_EQ(length, c.new_length) << c.text;
  }
}

TEST(PrintedColumns, AppendNumberToName) {
  struct Case {
    std::string prefix;
    float number;
    int out_length;
    std::string out;
  };
  const Case cases[] = {
      {"P", 3.0f, 10, "P3"},   {"L", 0.4f, 10, "L0"},  {"L", -2.0f, 10, "L-2"},
      {"  C ", 12.6f, 10, "C13"}, {"P", 1.0e12f, 10, "P"},  // too wide for ten columns: no digits
      {"Plane", 123.0f, 6, "Plane1"},
  };
  for (const Case& c : cases) {
    std::string prefix = c.prefix;
    std::string out = "old";
    AppendNumberToName(prefix, c.number, out, static_cast<int>(prefix.size()), c.out_length);
    EXPECT_EQ(out, c.out) << c.prefix << c.number;
  }
}

}  // namespace
}  // namespace ket
