#include "core/crystal/spg_list.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/text.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"

namespace ket {
namespace {

const std::string kRealList = KET_FILES_DIR "/Ket.spg";


class SpgListTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    test::TempDirTest::SetUp();
    SpgFilePath = kRealList;
  }
  // Looks text up; returns the first 16 characters of the field without trailing blanks.
  std::string Lookup(const std::string& text, int& status) {
    std::string field = FitText(text, kSpgSymbolFieldLength);
    FindSpaceGroupInSpgFile(field, status);
    return field.substr(0, field.find_last_not_of(' ', kSpgLookupLength - 1) + 1);
  }
};

TEST_F(SpgListTest, SymbolsAndNumbersFoundInTheInstalledList) {
  struct Case {
    const char* text;
    const char* result;
    int number;
    int status;
  };
  const Case cases[] = {
      {"P 21/c", "p 21/c", 14, 0},
      {"p 21/c", "p 21/c", 14, 0},
      {"P 21/C:1", "p 21/c", 14, 0},
      {"p21/c", "p 21/c", 14, 0},        // written without blanks: found in the second pass
      {"  P  21/c", "p 21/c", 14, 0},    // blank runs collapse
      {"14", "p 21/c", 14, 0},           // a number gives the listed symbol
      {"  19 ", "p 21 21 21", 19, 0},
      {"H 3", "r 3", 146, 0},
      {"R 3 H", "r 3", 146, 0},
      {"R -3 M:H", "r -3 m", 166, 0},
      {"F d -3 m :2", "f d -3 m", 227, 0},
      {"P 43 21 2", "p 43 21 2", 96, 0},
      {"p 2 2 2 2", "p 2 2 2 2", 0, -1},  // not in the list, and not a symbol
      {"p 4 2 2 2", "p 42 2 2", 93, 0},  // the same characters as p 42 2 2 without blanks
      {"p 21 21 2", "p 21 21 2", 18, 0},
      {"p 4/m 2 1", "p 4/m 2 1", 0, 0},   // a well-formed symbol the list lacks: number 0, status 0
      {"231", "231", 0, -1},
      {"0", "0", 0, -1},
      {"-3", "-3", 0, -1},
      {"", "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int status = 99;
    SpgNumber = SpgTypeCode = 77;
    EXPECT_EQ(Lookup(c.text, status), c.result);
    EXPECT_EQ(SpgNumber, c.number);
    EXPECT_EQ(status, c.status);
    if (c.number == 0) {
      EXPECT_EQ(SpgTypeCode, 0);
    }
  }
  int status = 0;
  Lookup("p 21/c", status);
  EXPECT_EQ(SpgTypeCode, 2);
  Lookup("i a -3 d", status);
  EXPECT_EQ(SpgTypeCode, 25);
}

TEST_F(SpgListTest, OnlyTheFirstSixteenCharactersOfTheFieldChange) {
  std::string field = FitText("P 1 21/c 1", kSpgSymbolFieldLength);
  const std::string tail = "tail text that the look-up must keep";
  field.replace(20, tail.size(), tail);
  const std::string before = field;
  int status = 0;
  FindSpaceGroupInSpgFile(field, status);
  EXPECT_EQ(field.substr(0, 16), "p 1 21/c 1      ");
  EXPECT_EQ(field.substr(16), before.substr(16));

  // The text form goes through the run-wide field and keeps its own length.
  std::string text(160, ' ');
  text.replace(0, 3, "p21");
  text.replace(100, 4, "keep");
  FindSpaceGroupInSpgFileN(text, status);
  EXPECT_EQ(text.size(), 160u);
  EXPECT_EQ(text.substr(0, 16), "p 21            ");
  EXPECT_EQ(text.substr(100, 4), "keep");
  EXPECT_EQ(SpgSymbolField.substr(0, 16), "p 21            ");
  EXPECT_EQ(SpgNumber, 4);
}

TEST_F(SpgListTest, ListThatCannotBeReadGivesNumberZeroAndFailure) {
  SpgFilePath = Path("missing.spg");
  int status = 0;
  EXPECT_EQ(Lookup("P 21/c:1", status), "p 21/c");
  EXPECT_EQ(SpgNumber, 0);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Lookup("14", status), "14");
  EXPECT_EQ(status, -1);

  // The list's unit held by another file: the look-up fails and leaves that file open.
  SpgFilePath = kRealList;
  test::WriteFileBytes(Path("use.txt"), "a\n");
  UnitOpenSpec old;
  old.status = "old";
  ASSERT_EQ(UnitOpen(SpgDataUnit, Path("use.txt"), old), iostat::kOk);
  EXPECT_EQ(Lookup("14", status), "14");
  EXPECT_EQ(SpgNumber, 0);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(UnitIsOpen(SpgDataUnit));
  EXPECT_EQ(UnitFileName(SpgDataUnit), Path("use.txt"));
}

TEST_F(SpgListTest, SmallListsWithAndWithoutHeaderOrEndMarker) {
  // Headerless (record 1 begins "p 1"), no end marker: the look-up stops at the end of the file.
  test::WriteFileBytes(Path("short.spg"),
                       "p 1           1    1\n"
                       "p 21          2    4\n"
                       "c 2/c         3   15\r\n");
  SpgFilePath = Path("short.spg");
  int status = 0;
  EXPECT_EQ(Lookup("c 2/c", status), "c 2/c");
  EXPECT_EQ(SpgNumber, 15);
  EXPECT_EQ(SpgTypeCode, 3);
  EXPECT_EQ(Lookup("p 2", status), "p 2");
  EXPECT_EQ(SpgNumber, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Lookup("19", status), "19");
  EXPECT_EQ(SpgNumber, 0);
  EXPECT_EQ(status, 0);

  // With a header the first 26 records are never matched; records after "$$$$" are found by
  // number only.
  std::string list;
  for (int i = 1; i <= 26; ++i) list += "p 2/m         2   10\n";
  list += "p 2           2    3\n$$$$\np 2/m         2   10\n";
  test::WriteFileBytes(Path("header.spg"), list);
  SpgFilePath = Path("header.spg");
  EXPECT_EQ(Lookup("p 2/m", status), "p 2/m");
  EXPECT_EQ(SpgNumber, 0);
  EXPECT_EQ(Lookup("10", status), "p 2/m");
  EXPECT_EQ(SpgNumber, 10);
  EXPECT_EQ(Lookup("3", status), "p 2");
  EXPECT_EQ(SpgNumber, 3);
}

TEST(CheckSpaceGroupSymbolTest, SymbolFormTable) {
  struct Case {
    const char* text;
    int count;
    int error;
  };
  const Case cases[] = {
      {"p 21 21 21", 16, 0}, {"p 63/m m c", 16, 0}, {"f d -3 m", 16, 0}, {"i 41/a", 16, 0},
      {"p -3 1 m", 16, 0},   {"p 65", 16, 0},       {"p  21/c", 16, 0},  {"p 5", 16, -1},
      {"p 12", 16, -1},      {"p 421", 16, -1},     {"p 4m", 16, -1},    {"p 4 mm", 16, -1},
      {"p 2 2 2 2", 16, -1}, {"x 2", 16, -1},       {"p2", 16, -1},      {"P 2", 16, -1},
      {"p -", 3, -1},        {"p -", 16, 0},        {"p -32", 16, -1},   {"p 2/3", 16, -1},
      {"p m/m", 16, -1},     {"p /m", 16, -1},      {"p 2-", 16, -1},    {"p e", 16, -1},
      {"p", 1, 0},           {"", 16, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string t = c.text;
    int count = c.count;
    int error = 99;
    CheckSpaceGroupSymbol(t, count, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(t.size(), 16u);
  }
}

TEST(CheckSpaceGroupSymbolTest, CollapseModeSqueezesBlankRunsOfAnyText) {
  std::string t = "  a   b c";
  int count = 0;
  int error = 99;
  CheckSpaceGroupSymbol(t, count, error);
  EXPECT_EQ(t, " a b c   ");
  EXPECT_EQ(count, 6);
  EXPECT_EQ(error, 0);

  t = "   ";
  count = 0;
  CheckSpaceGroupSymbol(t, count, error);
  EXPECT_EQ(count, 0);
}

// The installed list: its column rules, its 26 type records, and every group from 1 to 230,
// checked against reference symbols from an independent table (cctbx: for n in 1..230,
// space_group_info(n).type().lookup_symbol(), setting marks kept).
TEST_F(SpgListTest, InstalledListServesEveryGroup) {
  std::ifstream in(kRealList);
  ASSERT_TRUE(in) << kRealList;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 257u);
  EXPECT_NE(lines[0].compare(0, 3, "p 1"), 0);
  bool ended = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE(line);
    if (line.compare(0, 4, "$$$$") == 0) {
      ended = true;
      break;
    }
    ASSERT_GE(line.size(), 63u);
    EXPECT_EQ(line[12], ' ');
    const int type = std::stoi(line.substr(13, 2));
    EXPECT_GE(type, 1);
    EXPECT_LE(type, 26);
    if (i < 26) {
      EXPECT_EQ(type, static_cast<int>(i) + 1);
    }
    std::string symbol = line.substr(0, 12) + "    ";
    int count = 16;
    int error = 0;
    CheckSpaceGroupSymbol(symbol, count, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(symbol, line.substr(0, 12) + "    ");
  }
  EXPECT_TRUE(ended);

  std::ifstream ref(KET_TEST_DATA "/spg/reference_symbols.txt");
  ASSERT_TRUE(ref);
  std::set<int> seen;
  for (std::string line; std::getline(ref, line);) {
    const int number = std::stoi(line.substr(0, 3));
    const std::string symbol = line.substr(4);
    SCOPED_TRACE(line);
    int status = 99;
    const std::string by_number = Lookup(std::to_string(number), status);
    EXPECT_EQ(SpgNumber, number);
    EXPECT_EQ(status, 0);
    const int type = SpgTypeCode;
    Lookup(symbol, status);
    EXPECT_EQ(SpgNumber, number);
    EXPECT_EQ(status, 0);
    // The symbol a number gives is found again as a symbol, with the same record values.
    EXPECT_EQ(Lookup(by_number, status), by_number);
    EXPECT_EQ(SpgNumber, number);
    EXPECT_EQ(SpgTypeCode, type);
    seen.insert(number);
  }
  EXPECT_EQ(seen.size(), 230u);
}

}  // namespace
}  // namespace ket
