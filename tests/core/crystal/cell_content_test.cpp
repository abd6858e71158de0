#include "core/crystal/cell_content.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/base/io/io_units.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

// Formulas parsed against the installed element table.
class CellContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
    ASSERT_GE(ElementCount, 98);
  }
  // "Sym count" pairs of a parsed list, in list order.
  static std::string Contents(const ElementList& list) {
    std::string s;
    for (int i = 1; i <= AllocatedExtent(list); ++i) {
      char count[32];
      const auto end = std::to_chars(count, count + sizeof count, list(i).CellCount);
      s += (s.empty() ? "" : " ") + list(i).Symbol + " " + std::string(count, end.ptr);
    }
    return s;
  }
};

TEST_F(CellContentTest, ParsesFormulasIntoTableOrderedCounts) {
  struct Case {
    const char* text;
    const char* contents;
  };
  const std::vector<Case> cases = {
      {"C6H12O6", "H 12 C 6 O 6"},
      {"CO2", "C 1 O 2"},
      {"CL2", "Cl 2"},
      {"NaCl", "Na 1 Cl 1"},
      {"Ca(OH)2", "H 2 O 2 Ca 1"},
      {"[Fe(CN)6]4", "C 24 N 24 Fe 4"},
      {"(OH) 2", "H 2 O 2"},
      {"H2(SO4)3", "H 2 O 12 S 3"},
      {"CuSO4(H2O)5", "H 10 O 9 S 1 Cu 1"},
      {"Fe3+2 O2-3", "O2- 3 Fe3+ 2"},
      {"Fe+3", "Fe 3"},
      {"C.H", "H 1 C 1"},
      {"C2.5", "C 2.5"},
      {"C 12", "C 12"},
      {"{H2O}0.5", "H 1 O 0.5"},
  };
  for (const Case& c : cases) {
    int status = -1;
    ElementList list;
    ParseChemicalFormula(c.text, status, &list);
    EXPECT_EQ(status, 0) << c.text;
    EXPECT_EQ(Contents(list), c.contents) << c.text;
  }
}

TEST_F(CellContentTest, ReportsTheFirstErrorPosition) {
  struct Case {
    const char* text;
    int status;
  };
  const std::vector<Case> cases = {
      {"2H2O", 1},       {"H2O)", 4},         {"(H2O", 1},  {"H2(Xx)2", 4},   {"NACL", 2},
      {"C 1 2", 5},      {"C1..2", 4},        {"+C", 1},    {"Fe3+-", 5},     {"C12345678901", 12},
      {"H2O*", 4},       {"Xx2O", 1},         {"Fe10+", 1}, {"C6 H12 Q6", 8}, {"H2 [O(H]2", 6},
  };
  for (const Case& c : cases) {
    int status = 0;
    ElementList list;
    AddElementToList(list, 6, 1);
    std::string formula = "unchanged";
    ParseChemicalFormula(c.text, status, &list, &formula);
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_FALSE(list.allocated()) << c.text;
    EXPECT_EQ(formula, "unchanged") << c.text;
  }
}

TEST_F(CellContentTest, EmptyTableMakesEverySymbolFail) {
  ReleaseElementTable();
  int status = 0;
  ParseChemicalFormula("H2 O", status);
  EXPECT_EQ(status, 1);
  ParseChemicalFormula("", status);
  EXPECT_EQ(status, 0);
}

TEST_F(CellContentTest, NormalisedFormulaTextMayReplaceItsInput) {
  std::string text = "C6H12O6";
  int status = -1;
  ParseChemicalFormula(text, status, nullptr, &text, 80);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, "H 12 C 6 O 6");

  text = "   ";
  ElementList list;
  ParseChemicalFormula(text, status, &list, &text);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(list.allocated());
  EXPECT_EQ(text, "");

  text = "C6H12O6";
  ParseChemicalFormula(text, status, nullptr, &text, 9);  // room for two elements only
  EXPECT_EQ(text, "H 12 C 6");
}

TEST_F(CellContentTest, FormatsFormulasInChemicalOrder) {
  struct Case {
    std::vector<std::string> symbols;
    std::vector<float> counts;
    int layout;
    bool ordered;
    bool omit_ones;
    const char* text;
  };
  const std::vector<Case> cases = {
      {{"H", "C", "O"}, {12, 6, 6}, 1, true, false, "C 6 H 12 O 6"},
      {{"H", "C", "O"}, {12, 6, 6}, 2, true, false, "C6 H12 O6"},
      {{"C", "H", "N", "O", "Cl"}, {1, 1, 1, 1, 1}, 1, true, false, "C 1 H 1 O 1 Cl 1 N 1"},
      {{"Na", "Cl"}, {1, 1}, 1, true, false, "Cl 1 Na 1"},
      {{"H", "C"}, {4, 1}, 2, true, true, "C H4"},
      {{"C", "O", "N"}, {2.04f, 0.5f, 2.5f}, 1, false, false, "C 2 O 0.50 N 2.50"},
      {{"C", "O"}, {3, 0}, 1, true, false, "C 3"},
      // Beyond the int range a count keeps its real form: an integer form would wrap round.
      {{"C"}, {4294967301.0f}, 1, false, false, "C 0.43E+10"},
      {{}, {}, 1, true, false, ""},
  };
  for (const Case& c : cases) {
    std::string text = "old";
    EXPECT_TRUE(FormatFormula(c.symbols, c.counts, text, 80, c.layout, c.ordered, c.omit_ones)) << c.text;
    EXPECT_EQ(text, c.text);
  }
  std::string text;
  EXPECT_FALSE(FormatFormula(std::vector<std::string>{"C", "H", "O"}, std::vector<float>{6, 12, 6}, text, 9));
  EXPECT_EQ(text, "C 6 H 12");

  EXPECT_TRUE(FormulaTextFromSymbols(std::vector<std::string>{"O", "H", "H", "Xx", "c"}, text, 80));
  EXPECT_EQ(text, "C 1 H 2 O 1");
  EXPECT_TRUE(SymbolsWithinZList(std::vector<int>{1, 6}, std::vector<std::string>{}));
  EXPECT_TRUE(SymbolsWithinZList(std::vector<int>{1, 6, 8}, std::vector<std::string>{"C", "h"}));
  EXPECT_FALSE(SymbolsWithinZList(std::vector<int>{1, 6}, std::vector<std::string>{"C", "H", "H"}));
  EXPECT_FALSE(SymbolsWithinZList(std::vector<int>{1, 6}, std::vector<std::string>{"O"}));
}

TEST_F(CellContentTest, ListsCellContentTables) {
  const fs::path path = fs::temp_directory_path() / ("ket_cell_content_" + std::to_string(getpid()) + ".lis");
  ElementList list;
  int status = 0;
  ParseChemicalFormula("C6H12O6", status, &list);
  ASSERT_EQ(UnitOpen(42, path.string(), {}), iostat::kOk);
  ListCellContent(list, 42, 0);
  ListCellContent(ElementList{}, 42, 1);
  UnitClose(42);
  std::ifstream in(path);
  const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove(path);
  // The constants are printed as the element reader's digit accumulation gives them: 10.2075
  // and 3.0485 read as a little less than their decimal values.
  const std::string title = "\n               Unit cell contents and scattering factor constants\n\n\n";
  const std::string expected =
      title +
      "            Atom      Symbol   Number in cell   Atomic number\n"
      "          Hydrogen      H              12               1\n"
      "          Carbon        C               6               6\n"
      "          Oxygen        O               6               8\n"
      "\n"
      "                    f = sum (  a(i) * exp(-b(i)*s2)  )  i=1,4 + c \n"
      "\n"
      "         a(1)    b(1)    a(2)    b(2)    a(3)    b(3)    a(4)    b(4)     c\n"
      " H      0.493  10.511   0.323  26.126   0.140   3.142   0.041  57.800   0.003\n"
      " C      2.310  20.844   1.020  10.207   1.589   0.569   0.865  51.651   0.216\n"
      " O      3.048  13.277   2.287   5.701   1.546   0.324   0.867  32.909   0.251\n" +
      title + "            Atom      Symbol   Number in cell   Atomic number     f\n";
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace ket
