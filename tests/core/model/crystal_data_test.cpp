#include "core/model/crystal_data.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/blocks/loaded_data.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/permissible_origins.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/spg_list.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/text.hpp"
#include "core/model/operator_text_tables.hpp"
#include "tests/core/crystal/operator_set_support.hpp"

namespace ket {
namespace {

constexpr std::array<float, 6> kGeneralCell = {10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f};

class CrystalData : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib");
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    WorkingCell = {10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f};
    SetCurrentCell(kGeneralCell);
  }
  // The library's record of a symbol, with the centre of symmetry at the origin where the library
  // has two origin choices (the symbol parser always puts it there). The look-up must land on the
  // group of the given number.
  static SPACEG_TYPE Record(const std::string& symbol, int number = 0) {
    std::string name = symbol;
    name[0] = UpperCaseOf(name[0]);
    SPACEG_TYPE record = GetSpaceGroup(name);
    if (number != 0) {
      EXPECT_EQ(record.number, number) << name;
    }
    if (record.centroCode == 2) record = GetSpaceGroup(name + " :2");
    return record;
  }
};

// What a space-group set-up decides besides its full operator list and where it puts the origin.
struct GroupFacts {
  int full, centring, centric, lattice, family, polar;
  OperatorSet basicRotations;
  bool operator==(const GroupFacts&) const = default;
};

void PrintTo(const GroupFacts& f, std::ostream* os) {
  *os << "operators " << f.full << ", centring " << f.centring << ", centric " << f.centric << ", lattice "
      << f.lattice << ", family " << f.family << ", polar " << f.polar << ", basic rotations "
      << f.basicRotations.size();
}

GroupFacts Facts() {
  const SYMMETRY_DATA_TYPE& s = SymmetryData;
  GroupFacts f{s.FullOperatorCount, s.LatticePointCount, s.Centrosymmetric, s.LatticeType, s.FamilyCode, s.PolarCode, {}};
  for (int k = 1; k <= s.OperatorCount; ++k) {
    std::vector<int> e = OperatorEntry(s, k);
    e.resize(9);
    f.basicRotations.insert(e);
  }
  return f;
}

TEST_F(CrystalData, EverySettingOfTheListSetFromItsRecordMatchesTheSymbolSetUp) {
  const auto names = SpaceGroupListNames(SpgFilePath);
  ASSERT_GT(names.size(), 400u);
  for (const auto& [name, number] : names) {
    SCOPED_TRACE(name);
    if (kRefusedSettings.count(name)) continue;
    SymmetryData = SYMMETRY_DATA_TYPE();
    SymmetryData.SpaceGroupSymbol = name;
    CellMetric.MetricState = kMetricStale;
    int status = 99;
    SetupSpaceGroup(status);
    ASSERT_EQ(status, 0);
    const GroupFacts want = Facts();
    const OperatorSet wantOperators = ExpandedOperators(SymmetryData);

    const SPACEG_TYPE record = Record(name, number);
    ASSERT_TRUE(record.defined);
    SymmetryData = SYMMETRY_DATA_TYPE();
    SetModelSpaceGroup(record);
    EXPECT_EQ(Facts(), want);
    ExpectSameOperators(ExpandedOperators(SymmetryData), wantOperators, name);
  }
}

// The builders read the independent operators only: F m -3 m keeps N = 24 with all 192 operators
// in the full count and tables.
TEST_F(CrystalData, LargestGroupKeepsTheIndependentCountForTheBuilders) {
  SetModelSpaceGroup(Record("F m -3 m"));
  const SYMMETRY_DATA_TYPE& s = SymmetryData;
  EXPECT_EQ(s.OperatorCount, 24);
  EXPECT_EQ(s.FullOperatorCount, 192);
  EXPECT_FLOAT_EQ(s.FullOperatorCountReal, 192.0f);
  EXPECT_EQ(s.Centrosymmetric, 1);
  EXPECT_EQ(s.LatticePointCount, 4);
  EXPECT_EQ(s.OperatorTextCount, 192);
  EXPECT_EQ(CurrentSpaceGroup.number, 225);
  EXPECT_EQ(CurrentSpaceGroupText(), "F m -3 m        ");

  // Read without its centre, the group has 48 independent operators: more than the rotation
  // tables hold, so the builders are skipped and nothing runs past them.
  SPACEG_TYPE acentric = Record("F m -3 m");
  acentric.centroCode = 0;
  SetModelSpaceGroup(acentric);
  EXPECT_EQ(s.OperatorCount, 48);
  EXPECT_EQ(s.FullOperatorCount, 192);
  EXPECT_EQ(s.Rotation(192, 1, 1), acentric.operators(192).R(1, 1));
}

// A stored rotation of -0.9999999 is -1, not the 0 that truncation would give.
TEST_F(CrystalData, RotationsAreRoundedToTheNearestInteger) {
  SPACEG_TYPE record = Record("P 1 2 1");
  record.operators(2).R(1, 1) = -0.9999999f;
  record.operators(2).R(3, 3) = -1.0000001f;
  SetModelSpaceGroup(record);
  EXPECT_EQ(SymmetryData.Rotation(2, 1, 1), -1);
  EXPECT_EQ(SymmetryData.Rotation(2, 3, 3), -1);
  EXPECT_EQ(SymmetryData.Rotation(2, 2, 2), 1);
}

struct FamilyCase {
  const char* symbol;
  std::array<float, 6> cell;
  int family;
};

TEST_F(CrystalData, TrigonalFamilyFollowsTheSymbolOrAnEqualAxesCell) {
  const FamilyCase cases[] = {
      {"R 3 :R", {10.0f, 11.0f, 12.0f, 80.0f, 81.0f, 82.0f}, 7},
      {"R 3 :H", {10.0f, 10.0f, 10.0f, 80.0f, 80.0f, 80.0f}, 7},
      {"R 3 :H", {10.0f, 10.0f, 12.0f, 90.0f, 90.0f, 120.0f}, 5},
      {"P 3", {10.0f, 10.0f, 10.002f, 80.0f, 80.0f, 80.002f}, 7},
      {"P 3", {10.0f, 10.0f, 10.003f, 80.0f, 80.0f, 80.003f}, 5},
      {"P 6", {10.0f, 10.0f, 10.0f, 80.0f, 80.0f, 80.0f}, 5},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.symbol);
    SetCurrentCell(c.cell);
    SetModelSpaceGroup(Record(c.symbol));
    EXPECT_EQ(SymmetryData.FamilyCode, c.family);
  }
}

TEST_F(CrystalData, UnknownLatticeLetterOrSystemOrBlankSymbolKeepsThePreviousValue) {
  SetModelSpaceGroup(Record("C 1 2/c 1"));
  ASSERT_EQ(SymmetryData.LatticeType, 4);
  SPACEG_TYPE odd = Record("P 1 21/c 1");
  odd.latticeLetter = "p";
  odd.crystalSystem = 0;
  odd.hmSymbol = "";
  odd.altSymbol1 = "";
  SetModelSpaceGroup(odd);
  EXPECT_EQ(SymmetryData.LatticeType, 4);
  EXPECT_EQ(SymmetryData.FamilyCode, 2);
  EXPECT_EQ(CurrentSpaceGroupText(), "C 1 2/c 1       ");
  EXPECT_EQ(CurrentSpaceGroup.latticeLetter, "p");
}

struct OriginCase {
  const char* what;
  bool polar[3];
  std::vector<std::array<float, 3>> origins;
  std::vector<std::array<float, 3>> rows;
  std::array<float, 3> steps;
};

// The record's origins become the origin table, a polar axis marked 256 when alone and 128 with
// another; the steps come from the largest value per axis.
TEST_F(CrystalData, OriginRowsAndGridStepsComeFromTheRecord) {
  const OriginCase cases[] = {
      {"polar y", {false, true, false}, {{0, 0, 0}, {0.5f, 0, 0.5f}}, {{0, 256, 0}, {0.5f, 256, 0.5f}}, {2, 256, 2}},
      {"polar x and z", {true, false, true}, {{0, 0.5f, 0}}, {{128, 0.5f, 128}}, {128, 2, 128}},
      {"thirds", {false, false, false}, {{0, 0, 0}, {2.0f / 3, 1.0f / 3, 0}}, {{0, 0, 0}, {2.0f / 3, 1.0f / 3, 0}}, {32, 2, 2}},
      {"quarters", {false, false, false}, {{0.75f, 0.25f, 0.5f}}, {{0.75f, 0.25f, 0.5f}}, {32, 2, 2}},
      {"0.95", {false, false, false}, {{0.95f, 0, 0}}, {{0.95f, 0, 0}}, {4, 2, 2}},
      {"none", {false, false, false}, {}, {}, {2, 2, 2}},
  };
  for (const OriginCase& c : cases) {
    SCOPED_TRACE(c.what);
    SPACEG_TYPE record = Record("P 1");
    record.polarX = c.polar[0];
    record.polarY = c.polar[1];
    record.polarZ = c.polar[2];
    record.numOrigins = static_cast<int>(c.origins.size());
    for (int e = 1; e <= record.numOrigins; ++e)
      for (int i = 1; i <= 3; ++i) record.origins(e, i) = c.origins[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(i - 1)];
    SetModelSpaceGroup(record);
    const ALLOWED_ORIGINS_TYPE& o = AllowedOrigins;
    EXPECT_EQ(o.AllowedOriginsComputed, 1);
    ASSERT_EQ(o.AllowedOriginCount, static_cast<int>(c.rows.size()));
    for (int e = 1; e <= o.AllowedOriginCount; ++e) {
      const auto& row = c.rows[static_cast<std::size_t>(e - 1)];
      EXPECT_FLOAT_EQ(o.AllowedOriginX(e), row[0]);
      EXPECT_FLOAT_EQ(o.AllowedOriginY(e), row[1]);
      EXPECT_FLOAT_EQ(o.AllowedOriginZ(e), row[2]);
    }
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(OriginGridSteps(i), c.steps[static_cast<std::size_t>(i - 1)]);
  }
}

TEST_F(CrystalData, CentricGroupAfterAPolarOneLeavesNoPolarTrace) {
  SetModelSpaceGroup(Record("P 1 21 1"));
  ASSERT_EQ(SymmetryData.PolarCode, 10);
  ASSERT_FLOAT_EQ(AllowedOrigins.OriginSearchDivisions(2), 256.0f);
  SetModelSpaceGroup(Record("P 1 21/c 1"));
  EXPECT_EQ(SymmetryData.PolarCode, 0);
  EXPECT_EQ(SymmetryData.Centrosymmetric, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(OriginGridSteps(i), 2.0f);
  for (int e = 1; e <= AllowedOrigins.AllowedOriginCount; ++e) EXPECT_LT(AllowedOrigins.AllowedOriginY(e), 1.0f);
}

struct BySymbolCase {
  const char* given;
  const char* listed;
  int number, full;
};

// The group set by symbol has the full operator list of the symbol set-up and the library record.
TEST_F(CrystalData, SetBySymbolGivesTheSymbolSetUpAndTheLibraryRecord) {
  const BySymbolCase cases[] = {
      {"P 21/c", "p 21/c", 14, 4}, {"14", "p 21/c", 14, 4}, {"R -3", "r -3", 148, 18}, {"F m -3 m", "f m -3 m", 225, 192}};
  for (const BySymbolCase& c : cases) {
    SCOPED_TRACE(c.given);
    SymmetryData = SYMMETRY_DATA_TYPE();
    SymmetryData.SpaceGroupSymbol = c.listed;
    CellMetric.MetricState = kMetricStale;
    int status = 99;
    SetupSpaceGroup(status);
    ASSERT_EQ(status, 0);
    const OperatorSet want = ExpandedOperators(SymmetryData);

    SymmetryData = SYMMETRY_DATA_TYPE();
    SetSpaceGroupBySymbol(c.given, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SymmetryData.FullOperatorCount, c.full);
    EXPECT_FLOAT_EQ(SymmetryData.FullOperatorCountReal, static_cast<float>(c.full));
    EXPECT_EQ(ExpandedOperators(SymmetryData), want);
    EXPECT_EQ(CurrentSpaceGroup.number, c.number);
    EXPECT_TRUE(HasSpaceGroup());
  }
}

TEST_F(CrystalData, SetBySymbolRefusesAnUnknownSymbolAndIgnoresABlankOne) {
  SetModelSpaceGroup(Record("P 1 21 1"));
  const SYMMETRY_DATA_TYPE before = SymmetryData;
  for (const char* symbol : {"p 7", "x y z", "  "}) {
    SCOPED_TRACE(symbol);
    int status = 99;
    SetSpaceGroupBySymbol(symbol, &status);
    if (std::string(symbol) == "  ") {
      EXPECT_EQ(status, 0);
    } else {
      EXPECT_NE(status, 0);
    }
    EXPECT_EQ(SymmetryData.SpaceGroupSymbol, before.SpaceGroupSymbol);
    EXPECT_EQ(SymmetryData.Rotation, before.Rotation);
    EXPECT_EQ(CurrentSpaceGroup.number, 4);
  }
}

struct CellCase {
  std::array<float, 6> cell;
  int flag;
  bool valid, flagged;
};

TEST_F(CrystalData, CellTests) {
  const CellCase cases[] = {
      {{10, 11, 12, 90, 0, 90}, 1, false, false},
      {{10, 11, 12, 90, 90, 90}, 0, true, false},
      {{10, 11, 12, 90, 90, 90}, 1, true, true},
      {{10, 11, 12, 90, 90, 90}, 2, true, false},
  };
  for (const CellCase& c : cases) {
    SetCurrentCell(c.cell);
    LoadedDataStatus(data_flag::kCell) = c.flag;
    EXPECT_EQ(HasValidCell(), c.valid);
    EXPECT_EQ(HasValidCellFlagged(), c.flagged);
  }
}

TEST_F(CrystalData, DefaultCellIsCubicWithItsMetric) {
  SetDefaultCell();
  const FixedArray<float, 6> cubic{10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
  EXPECT_EQ(CurrentCell, cubic);
  EXPECT_EQ(DefaultCell, cubic);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(CurrentMetricTensor(i, j), i == j ? 100.0f : 0.0f, 1e-4f);
}

struct SymbolCase {
  std::string symbol;
  int flag;
  bool given, flagged;
  const char* text;
};

TEST_F(CrystalData, SymbolTestsAndText) {
  const SymbolCase cases[] = {
      {std::string(16, ' '), 1, false, false, "                "},
      {std::string("\x01") + std::string(15, ' '), 1, false, false, "\x01               "},
      {"p 21/c", 1, true, true, "P 21/c          "},
      {"p 21/c", 2, true, false, "P 21/c          "},
  };
  for (const SymbolCase& c : cases) {
    SpaceGroupSymbol = c.symbol;
    LoadedDataStatus(data_flag::kSpaceGroup) = c.flag;
    EXPECT_EQ(HasSpaceGroup(), c.given);
    EXPECT_EQ(HasSpaceGroupFlagged(), c.flagged);
    EXPECT_EQ(CurrentSpaceGroupText(), c.text);
  }
}

// The operator texts held for the structure files become the tables of the group.
TEST_F(CrystalData, LatticeAndCentringRebuildTheOperatorsFromTheirTexts) {
  const int centring[][2] = {{1, 1}, {4, 2}, {6, 4}, {7, 3}};
  for (const auto& [lattice, points] : centring) {
    SCOPED_TRACE(lattice);
    OperatorTextList.allocate(2);
    OperatorTextList(1) = "x,y,z";
    OperatorTextList(2) = "-x,y+1/2,-z+1/2";
    SetLatticeAndCentring(1, lattice, 2);
    const SYMMETRY_DATA_TYPE& s = SymmetryData;
    EXPECT_EQ(s.LatticeType, lattice);
    EXPECT_EQ(s.LatticePointCount, points);
    EXPECT_EQ(s.FullOperatorCount, 4 * points);
    EXPECT_EQ(s.Rotation(2, 1, 1), -1);
    EXPECT_FLOAT_EQ(s.Translation(2, 2), 0.5f);
    EXPECT_EQ(s.Rotation(4, 2, 2), -1);
    EXPECT_FLOAT_EQ(s.Translation(4, 3), -0.5f);
    EXPECT_FALSE(OperatorTextList.allocated());
  }
  // No lattice of that number: no centring, which the operator tables then take as P.
  SetLatticeAndCentring(0, 9, 1);
  EXPECT_EQ(SymmetryData.LatticeType, 1);
  EXPECT_EQ(SymmetryData.FullOperatorCount, 1);
}

}  // namespace
}  // namespace ket
