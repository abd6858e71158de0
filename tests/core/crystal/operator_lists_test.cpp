#include "core/crystal/operator_lists.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/crystal/syminfo_lookup.hpp"

namespace ket {
namespace {

// Look-ups read the installed library; the path is restored afterwards.
class OperatorListsWithLibrary : public ::testing::Test {
 protected:
  void SetUp() override { SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib"); }
};

SymOp Op(const char* text) {
  SymOp op;
  SymOpFromTextNoStatus(text, op);
  return op;
}

std::vector<std::string> Texts(const std::vector<SymOp>& ops, int count) {
  std::vector<std::string> t;
  for (int k = 0; k < count; ++k) {
    std::string s;
    symtr3(ops[static_cast<std::size_t>(k)], s);
    t.push_back(s);
  }
  return t;
}

TEST(ExpandOperatorList, AddsPartnersAndCentredCopies) {
  std::vector<SymOp> ops(kMaxSpaceGroupOperators);
  ops[0] = Op("x,y,z");
  int count = 1;
  int status = 99;
  ExpandOperatorList(ops, count, 1, "C", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Texts(ops, count), (std::vector<std::string>{"x, y, z", "-x, -y, -z", "x+1/2, y+1/2, z", "-x+1/2, -y+1/2, -z"}));

  struct Case {
    const char* letter;
    int factor;
  };
  for (const Case& c : {Case{"F", 4}, Case{"R", 3}, Case{"I", 2}, Case{"P", 1}, Case{"p", 1}, Case{"X", 1}, Case{"", 1}}) {
    ops[0] = Op("x,y,z");
    ops[1] = Op("-x,y+1/2,-z");
    count = 2;
    ExpandOperatorList(ops, count, 0, c.letter, status);
    EXPECT_EQ(status, 0) << c.letter;
    EXPECT_EQ(count, 2 * c.factor) << c.letter;
  }
  // The given operators keep their translations; only the appended ones are reduced.
  ops[0] = Op("x,y,z");
  ops[0].t(2) = 1.5f;
  count = 1;
  ExpandOperatorList(ops, count, 0, "A", status);
  EXPECT_FLOAT_EQ(ops[0].t(2), 1.5f);
  EXPECT_FLOAT_EQ(ops[1].t(2), 0.0f);
  EXPECT_FLOAT_EQ(ops[1].t(3), 0.5f);
}

TEST(ExpandOperatorList, RefusesAResultBeyondTheCapacity) {
  std::vector<SymOp> ops(kMaxSpaceGroupOperators, Op("x,y,z"));
  int count = 48;
  int status = 0;
  ExpandOperatorList(ops, count, 1, "F", status);  // 48 x 2 x 4 = 384
  EXPECT_EQ(status, -1);
  EXPECT_EQ(count, 48);

  std::vector<SymOp> eight(8, Op("x,y,z"));
  count = 1;
  ExpandOperatorList(eight, count, 1, "F", status);  // exactly full
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 8);
  count = 1;
  ExpandOperatorList(std::span<SymOp>(eight).first(7), count, 1, "F", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(count, 1);
}

TEST(OperatorSetsEqual, ComparesAsSets) {
  const std::vector<SymOp> a{Op("x,y,z"), Op("-x,y+1/2,-z")};
  const std::vector<SymOp> b{Op("-x,y+1/2,-z"), Op("x,y,z")};
  EXPECT_TRUE(OperatorSetsEqual(2, a, 2, b));
  EXPECT_FALSE(OperatorSetsEqual(0, a, 0, b));  // two empty lists are not equal
  EXPECT_FALSE(OperatorSetsEqual(1, a, 2, b));
  SymOp shifted = a[0];
  shifted.t(1) = 1.0f;  // not compared modulo 1
  EXPECT_FALSE(OperatorsEqual(a[0], shifted));
  shifted.t(1) = 1.5e-4f;
  EXPECT_TRUE(OperatorsEqual(a[0], shifted));
}

TEST(ReduceOperatorTranslation, BringsTranslationsIntoTheCell) {
  SymOp op = Op("x,y,z");
  op.t(1) = -0.5f;
  op.t(2) = 1.25f;
  op.t(3) = 1.0f / 3.0f;
  ReduceOperatorTranslation(op);
  EXPECT_EQ(op.t(1), 0.5f);
  EXPECT_EQ(op.t(2), 0.25f);
  EXPECT_EQ(op.t(3), 0.333333015f);
}

TEST_F(OperatorListsWithLibrary, HallConsistencyOnATableOfGroups) {
  struct Case {
    const char* group;
    const char* hall;
    const char* symbol;
    const char* warning;  // empty when the result is clear
  };
  const Case cases[] = {
      {"P 1 21/c 1", "", "p 1 21/C 1", ""},
      {"P 1 21/c 1", "-P 2ybc", "", ""},
      {"P 1 21/c 1", "-P2YBC", "P 21/c", ""},
      {"P 1 21/c 1", "-P 2yn", "", "Hall symbol '-P 2yn' and symmetry operators are inconsistent"},
      {"P 1 21/c 1", "Q 9", "", ""},  // a Hall text the library does not know
      {"P 1 21/c 1", "", "P 21/n", "Symbol 'P 21/n' and symmetry operators are inconsistent"},
      // The Hall warning ends the check before the symbol is looked at.
      {"P 1 21/c 1", "-P 2yn", "P 21/c", "Hall symbol '-P 2yn' and symmetry operators are inconsistent"},
      {"P 1 21/c 1", "", "Q 9", ""},
      // Origin choice and axes: the other setting of the same symbol is tried.
      {"P 4/n :1", "", "P4/n", ""},
      {"P 4/n :2", "", "P4/n", ""},
      {"P 4/n :1", "", "P4/n:2", "Symbol 'P4/n:2' and symmetry operators are inconsistent"},
      {"R 3 :R", "", "R3", ""},
      {"F d -3 m :1", "", "Fd-3m", ""},
      {"P b n m", "", "P n m a", "Symbol 'P n m a' and symmetry operators are inconsistent"},
      {"C 1 2 1", " C 2y", "C2", ""},
  };
  for (const Case& c : cases) {
    const SPACEG_TYPE g = GetSpaceGroup(c.group);
    ASSERT_TRUE(g.defined) << c.group;
    const ERROR_TYPE r = CheckHallConsistency(g, c.hall, c.symbol);
    EXPECT_FALSE(r.error) << c.group << " / " << c.hall << " / " << c.symbol;
    EXPECT_EQ(r.warning, *c.warning != '\0') << c.group << " / " << c.hall << " / " << c.symbol;
    EXPECT_EQ(r.message, c.warning) << c.group << " / " << c.hall << " / " << c.symbol;
  }
}

TEST_F(OperatorListsWithLibrary, HallConsistencyWithTheGroupsOwnSymbolNeedsNoLibrary) {
  const SPACEG_TYPE g = GetSpaceGroup("P 21/c");
  SetSyminfoFileName(::testing::TempDir() + "no_such_dir/syminfo.lib");
  const std::string capture = ::testing::TempDir() + "ket_hall_stderr.txt";
  UnitOpenSpec how;
  how.status = "replace";
  ASSERT_EQ(UnitOpen(0, capture, how), 0);
  const ERROR_TYPE r = CheckHallConsistency(g, "", "P121/C1");
  UnitClose(0);
  EXPECT_FALSE(r.warning);
  std::ifstream in(capture);
  std::string line;
  EXPECT_FALSE(std::getline(in, line));  // the library was not opened
}

TEST_F(OperatorListsWithLibrary, LatticeSymbolAndSettingAxes) {
  const std::pair<const char*, const char*> symbols[] = {{"P 21/c", "mP"}, {"Fd3m", "cF"}, {"R3:H", "tR"},
                                                         {"R3:R", "tP"}, {"P 1", "tP"},  {"I 41/a", "tI"},
                                                         {"P 63/m m c", "hP"}, {"C m c m", "oC"}};
  for (const auto& [symbol, lattice] : symbols) EXPECT_EQ(LatticeSymbol(GetSpaceGroup(symbol)), lattice) << symbol;

  const CellConstants rhombohedral{7.0f, 7.0f, 7.0f, 80.0f, 80.0f, 80.0f};
  const CellConstants hexagonal{7.0f, 7.0f, 9.0f, 90.0f, 90.0f, 120.0f};
  const SPACEG_TYPE r3r = GetSpaceGroup("R3:R");
  const SPACEG_TYPE r3h = GetSpaceGroup("R3:H");
  const SPACEG_TYPE p6 = GetSpaceGroup("P 6");
  const SPACEG_TYPE p21 = GetSpaceGroup("P 21");
  EXPECT_TRUE(CellMatchesSettingAxes(r3r, rhombohedral));
  EXPECT_FALSE(CellMatchesSettingAxes(r3r, hexagonal));
  EXPECT_TRUE(CellMatchesSettingAxes(r3h, hexagonal));
  EXPECT_FALSE(CellMatchesSettingAxes(r3h, rhombohedral));
  EXPECT_TRUE(CellMatchesSettingAxes(p6, hexagonal));
  EXPECT_FALSE(CellMatchesSettingAxes(p6, rhombohedral));
  EXPECT_TRUE(CellMatchesSettingAxes(p21, rhombohedral));
  EXPECT_TRUE(CellMatchesSettingAxes(p21, hexagonal));
}

TEST(GuessCrystalSystemFromCell, ReadsTheMetric) {
  struct Case {
    CellConstants cell;
    int system;
  };
  const Case cases[] = {
      {{10, 10, 10, 90, 90, 90}, 7},   {{10, 10, 10, 80, 80, 80}, 5},    {{10, 10, 12, 90, 90, 120}, 5},
      {{10, 10, 12, 90, 90, 90}, 4},   {{10, 11, 12, 90, 100, 90}, 2},   {{10, 11, 12, 90, 90, 90}, 3},
      {{10, 11, 12, 80, 100, 110}, 1}, {{10, 10, 10, 90, 90, 100}, 2},   {{10, 10.0005f, 10, 90, 90, 90.005f}, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(GuessCrystalSystemFromCell(c.cell), c.system) << c.cell(1) << " " << c.cell(6);
}

TEST(FindAlternateOriginsFromRotations, ShiftsThatKeepTheRotations) {
  RotationMatrix identity;
  for (int i = 1; i <= 3; ++i) identity(i, i) = 1.0f;
  RotationMatrix inversion;
  for (int i = 1; i <= 3; ++i) inversion(i, i) = -1.0f;
  RotationMatrix twofoldY;
  twofoldY(1, 1) = -1.0f;
  twofoldY(2, 2) = 1.0f;
  twofoldY(3, 3) = -1.0f;

  int count = 0;
  std::vector<OriginShift> origins;
  bool px = false, py = false, pz = false;
  const std::vector<RotationMatrix> p1{identity};
  FindAlternateOriginsFromRotations(1, p1, count, origins, px, py, pz);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(px && py && pz);

  const std::vector<RotationMatrix> pm1{identity, inversion};
  FindAlternateOriginsFromRotations(2, pm1, count, origins, px, py, pz);
  EXPECT_FALSE(px || py || pz);
  ASSERT_EQ(count, 8);  // the eight inversion centres of the cell
  EXPECT_EQ(origins[1](3), 0.5f);
  EXPECT_EQ(origins[7](1), 0.5f);

  const std::vector<RotationMatrix> p2{identity, twofoldY};
  FindAlternateOriginsFromRotations(2, p2, count, origins, px, py, pz);
  EXPECT_TRUE(py);
  EXPECT_FALSE(px || pz);
  ASSERT_EQ(count, 4);
  for (const OriginShift& s : origins) EXPECT_EQ(s(2), 0.0f);
}

TEST(OperatorMatricesToTexts, WritesOneTextPerMatrix) {
  std::vector<AugmentedMatrix> m(2);
  int slot = 1;
  int errors = 0;
  ParseSymOpText("-x+1/2,y,-z+1/2 * x-y,x,z+1/6", 1, slot, m, errors);
  ASSERT_EQ(errors, 0);
  std::vector<std::string> texts(2);
  OperatorMatricesToTexts(2, m, texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"-x+1/2, y, -z+1/2", "x-y, x, z+1/6"}));
  OperatorMatricesToTexts(1, m, texts, 6);
  EXPECT_LE(texts[0].size(), 6u);
}

}  // namespace
}  // namespace ket
