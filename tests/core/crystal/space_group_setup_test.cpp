#include "core/crystal/space_group_setup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "tests/core/crystal/operator_set_support.hpp"
#include "core/crystal/space_group_database.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {
namespace {

std::map<std::string, OperatorSet> ReferenceOperators() {
  std::map<std::string, OperatorSet> ref;
  std::ifstream in(std::string(KET_TEST_DATA) + "/space_group_operators.txt");
  std::string line;
  while (std::getline(in, line)) {
    const auto bar = line.find('|');
    std::stringstream ops(line.substr(bar + 1));
    std::string op;
    OperatorSet& set = ref[line.substr(0, bar)];
    while (std::getline(ops, op, ';')) {
      std::stringstream values(op);
      std::vector<int> e;
      for (int v; values >> v;) e.push_back(v);
      set.insert(e);
    }
  }
  return ref;
}

class SpaceGroupSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    SymmetryData = SYMMETRY_DATA_TYPE();
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    WorkingCell = {10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f};
    CellMetric.MetricState = kMetricStale;
    LoadedDataStatus(2) = 0;
    MessageText.clear();
  }
  int Setup(const std::string& symbol, int rhombohedral = 0) {
    SymmetryData.SpaceGroupSymbol = symbol;
    SymmetryData.RhombohedralAxes = rhombohedral;
    int status = 99;
    SetupSpaceGroup(status);
    return status;
  }
};

TEST_F(SpaceGroupSetup, EverySettingMatchesTheReferenceOperators) {
  const auto ref = ReferenceOperators();
  ASSERT_GT(ref.size(), 500u);
  for (const auto& [symbol, want] : ref) {
    SCOPED_TRACE(symbol);
    const int status = Setup(symbol);
    if (kRefusedSettings.count(symbol)) {
      EXPECT_EQ(status, -1);
      continue;
    }
    ASSERT_EQ(status, 0);
    const SYMMETRY_DATA_TYPE& s = SymmetryData;
    EXPECT_EQ(s.FullOperatorCount, static_cast<int>(want.size()));
    EXPECT_EQ(s.FullOperatorCount, s.OperatorCount * (1 + s.Centrosymmetric) * s.LatticePointCount);
    EXPECT_EQ(s.PointOperatorCount, s.OperatorCount * (1 + s.Centrosymmetric));
    EXPECT_EQ(s.CentringListCount, s.LatticePointCount);
    EXPECT_EQ(s.OperatorTextCount, s.FullOperatorCount);
    EXPECT_EQ(LoadedDataStatus(2), 1);
    ExpectSameOperators(ExpandedOperators(s), want, symbol);
  }
}

TEST_F(SpaceGroupSetup, EveryNameOfTheDataBaseIsCovered) {
  const auto ref = ReferenceOperators();
  for (const auto& [name, number] : SpaceGroupListNames(SpgFilePath)) EXPECT_EQ(ref.count(name), 1u) << name;
}

struct Counts {
  const char* symbol;
  int rhombohedral;
  int latticeType, n, centric, m, points, family, polar;
  float multiplicity;
};

TEST_F(SpaceGroupSetup, CountsOverSystemsAndCentrings) {
  const Counts cases[] = {
      {"p 1", 0, 1, 1, 0, 1, 1, 1, 111, 1.0f},         {"p -1", 0, 1, 1, 1, 2, 1, 1, 0, 1.0f},
      {"p 21/c", 0, 1, 2, 1, 4, 1, 2, 0, 1.0f},        {"p 1 2 1", 0, 1, 2, 0, 2, 1, 2, 10, 1.0f},
      {"c 2/c", 0, 4, 2, 1, 8, 2, 2, 0, 2.0f},         {"a m m 2", 0, 2, 4, 0, 8, 2, 3, 1, 2.0f},
      {"b 2 2 2", 0, 3, 4, 0, 8, 2, 3, 0, 2.0f},       {"f d d d", 0, 6, 4, 1, 32, 4, 3, 0, 4.0f},
      {"i 41/a m d", 0, 5, 8, 1, 32, 2, 4, 0, 2.0f},   {"p 43 21 2", 0, 1, 8, 0, 8, 1, 4, 0, 1.0f},
      {"p 63/m m c", 0, 1, 12, 1, 24, 1, 5, 0, 1.0f},  {"p 31 2 1", 0, 1, 6, 0, 6, 1, 5, 0, 1.0f},
      {"r 3", 0, 7, 3, 0, 9, 3, 5, 1, 3.0f},           {"r -3 m", 0, 7, 6, 1, 36, 3, 5, 0, 3.0f},
      {"r 3", 1, 1, 3, 0, 3, 1, 7, 111, 1.0f},           {"r -3 c", 1, 1, 6, 1, 12, 1, 7, 0, 1.0f},
      {"f m -3 m", 0, 6, 24, 1, 192, 4, 6, 0, 4.0f},   {"i a -3 d", 0, 5, 24, 1, 96, 2, 6, 0, 2.0f},
      {"p 21 3", 0, 1, 12, 0, 12, 1, 6, 0, 1.0f},
  };
  for (const Counts& c : cases) {
    SCOPED_TRACE(c.symbol);
    ASSERT_EQ(Setup(c.symbol, c.rhombohedral), 0);
    const SYMMETRY_DATA_TYPE& s = SymmetryData;
    EXPECT_EQ(s.LatticeType, c.latticeType);
    EXPECT_EQ(s.OperatorCount, c.n);
    EXPECT_EQ(s.Centrosymmetric, c.centric);
    EXPECT_EQ(s.FullOperatorCount, c.m);
    EXPECT_FLOAT_EQ(s.FullOperatorCountReal, static_cast<float>(c.m));
    EXPECT_EQ(s.LatticePointCount, c.points);
    EXPECT_EQ(s.FamilyCode, c.family);
    EXPECT_EQ(s.PolarCode, c.polar);
    EXPECT_FLOAT_EQ(s.LatticeMultiplicity, c.multiplicity);
    EXPECT_FLOAT_EQ(s.SymmetryFactor, c.multiplicity * (1 + c.centric));
    EXPECT_FLOAT_EQ(s.CentreFactor, 1.0f + c.centric);
    EXPECT_FLOAT_EQ(s.AcentricFactor, 1.0f - c.centric);
    EXPECT_EQ(CellMetric.MetricState, kMetricCurrent);
  }
}

TEST_F(SpaceGroupSetup, CentricOperatorsAreNegatedWithoutReduction) {
  ASSERT_EQ(Setup("P 21/c"), 0);
  const SYMMETRY_DATA_TYPE& s = SymmetryData;
  EXPECT_EQ(s.SpaceGroupSymbol, "p 21/c          ");
  EXPECT_EQ(s.OperatorText(1), "x,y,z");
  EXPECT_EQ(s.OperatorText(2), "-x,1/2+y,1/2-z");
  EXPECT_EQ(s.OperatorText(4), "x,1/2-y,1/2+z");
  EXPECT_FLOAT_EQ(s.Translation(4, 2), -0.5f);
  EXPECT_FLOAT_EQ(s.Translation(4, 3), -0.5f);
  EXPECT_EQ(s.CompactRotation(1, 2, 2), 2);
  EXPECT_EQ(s.CompactRotation(1, 3, 2), -3);
  EXPECT_FLOAT_EQ(s.TranslationByOperator(2, 2), 0.5f);
  EXPECT_FLOAT_EQ(s.RotationMatrices(3, 3, 2), -1.0f);
}

TEST_F(SpaceGroupSetup, CentringBlockKeepsSumsAboveOne) {
  ASSERT_EQ(Setup("i 41/a m d"), 0);
  const SYMMETRY_DATA_TYPE& s = SymmetryData;
  bool sawQuarter = false;
  for (int k = 17; k <= 32; ++k) {
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NE(s.Translation(k, i), 1.0f);
      if (s.Translation(k - 16, i) == 0.75f) {
        EXPECT_FLOAT_EQ(s.Translation(k, i), 1.25f);
        sawQuarter = true;
      }
      if (s.Translation(k - 16, i) == 0.5f || s.Translation(k - 16, i) == -0.5f) {
        EXPECT_EQ(s.Translation(k, i), s.Translation(k - 16, i) == 0.5f ? 0.0f : 0.0f);
      }
    }
  }
  EXPECT_TRUE(sawQuarter);
  // 1/4-y,1/4-x,3/4-z plus (1/2,1/2,1/2) is stored with 1.25 and reads 1/4.
  EXPECT_EQ(s.OperatorText(5), "1/4-y,1/4-x,3/4-z");
  EXPECT_EQ(s.OperatorText(21), "3/4-y,3/4-x,1/4-z");
  EXPECT_EQ(s.LatticeCentringVectors(1, 2), 0.5f);
  EXPECT_EQ(s.CentringList(3, 2), 0.5f);
}

TEST_F(SpaceGroupSetup, CubicMinusAndCaseDoNotChangeTheGroup) {
  ASSERT_EQ(Setup("F M -3 M"), 0);
  const SYMMETRY_DATA_TYPE first = SymmetryData;
  EXPECT_EQ(first.SpaceGroupSymbol, "f m -3 m        ");
  EXPECT_EQ(first.FullOperatorCount, 192);
  EXPECT_EQ(first.SpaceGroupNumber, 225);
  ASSERT_EQ(Setup("f m 3 m"), 0);
  EXPECT_EQ(SymmetryData.Rotation, first.Rotation);
  EXPECT_EQ(SymmetryData.Translation, first.Translation);
}

TEST_F(SpaceGroupSetup, RhombohedralCentringAndAxes) {
  ASSERT_EQ(Setup("r 3"), 0);
  EXPECT_FLOAT_EQ(SymmetryData.Translation(4, 1), 0.6666f);
  EXPECT_FLOAT_EQ(SymmetryData.CentringList(1, 2), 0.333333f);
  EXPECT_EQ(SymmetryData.CentringListCount, 3);
  ASSERT_EQ(Setup("r -3 c", 1), 0);
  const SYMMETRY_DATA_TYPE& s = SymmetryData;
  EXPECT_EQ(s.OperatorText(2), "z,x,y");
  EXPECT_EQ(s.OperatorText(4), "1/2-y,1/2-x,1/2-z");
  // Their inverted partners take the negated translation in the expansion.
  EXPECT_FLOAT_EQ(s.Translation(10, 1), -0.5f);
  EXPECT_EQ(s.OperatorText(10), "1/2+y,1/2+x,1/2+z");
}

// The list's R boxes are drawn on hexagonal axes (a third of the cell in x and y for R 3); on
// rhombohedral axes the maps cover the whole cell.
TEST_F(SpaceGroupSetup, RhombohedralAxesTakeTheWholeCellAsTheirBoxes) {
  ASSERT_EQ(Setup("r 3"), 0);
  EXPECT_LT(AsymUnitBox.LimitFractions(4), 1.0f);
  ASSERT_EQ(Setup("r 3", 1), 0);
  for (int axis = 1; axis <= 3; ++axis) {
    EXPECT_EQ(AsymUnitBox.LimitFractions(axis), 0.0f);
    EXPECT_EQ(AsymUnitBox.LimitFractions(axis + 3), 1.0f);
    EXPECT_EQ(PattersonUnitBox.LimitFractions(axis + 3), 1.0f);
  }
}

TEST_F(SpaceGroupSetup, DetectsRhombohedralAxesStrictly) {
  int flag = 0;
  DetectRhombohedralAxes("r 3             ", {7.0f, 7.0f, 7.05f, 80.0f, 80.0f, 80.0f}, flag);
  EXPECT_EQ(flag, 1);
  flag = 0;
  DetectRhombohedralAxes("R 3", {7.0f, 7.0f, 7.0f, 80.0f, 80.0f, 80.0f}, flag);
  EXPECT_EQ(flag, 1);
  flag = 0;
  DetectRhombohedralAxes("r 3", {7.0f, 7.0f, 7.125f, 80.0f, 80.0f, 80.0f}, flag);
  EXPECT_EQ(flag, 0);
  DetectRhombohedralAxes("r 3", {7.0f, 7.0f, 7.0f, 80.0f, 80.0f, 80.125f}, flag);
  EXPECT_EQ(flag, 0);
  DetectRhombohedralAxes("p 3", {7.0f, 7.0f, 7.0f, 80.0f, 80.0f, 80.0f}, flag);
  EXPECT_EQ(flag, 0);
  flag = 1;
  DetectRhombohedralAxes("r 3", {7.0f, 7.0f, 8.0f, 90.0f, 90.0f, 120.0f}, flag);
  EXPECT_EQ(flag, 1);  // never cleared here
}

TEST_F(SpaceGroupSetup, BadSymbolsReturnAnErrorAndKeepThePreviousGroup) {
  ASSERT_EQ(Setup("p 21 21 21"), 0);
  ASSERT_EQ(LoadedDataStatus(2), 1);
  const SYMMETRY_DATA_TYPE before = SymmetryData;
  const char* bad[] = {"x 21/c", "p 5", "p a m m", "p 2/1", "c 2 2 2a", "p 21/q", ""};
  for (const char* symbol : bad) {
    SCOPED_TRACE(symbol);
    MessageText.clear();
    int status = 0;
    EXPECT_NO_THROW(status = Setup(symbol));
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(MessageText.empty());
    // Only the text the caller stored differs.
    EXPECT_EQ(SymmetryData.SpaceGroupSymbol, symbol);
    EXPECT_EQ(SymmetryData.OperatorCount, before.OperatorCount);
    EXPECT_EQ(SymmetryData.LatticeType, before.LatticeType);
    EXPECT_EQ(SymmetryData.SpaceGroupNumber, before.SpaceGroupNumber);
    EXPECT_EQ(SymmetryData.Rotation, before.Rotation);
    EXPECT_EQ(SymmetryData.Translation, before.Translation);
    EXPECT_EQ(SymmetryData.FullOperatorCount, before.FullOperatorCount);
    EXPECT_EQ(SymmetryData.OperatorText, before.OperatorText);
    EXPECT_EQ(SymmetryData.SeminvariantText, before.SeminvariantText);
    EXPECT_EQ(LoadedDataStatus(2), 1);
  }
  // A number is resolved by the data base before parsing.
  EXPECT_EQ(Setup("19"), 0);
  EXPECT_EQ(SymmetryData.OperatorText(2), "1/2-x,-y,1/2+z");
}

TEST_F(SpaceGroupSetup, LookupReportsBadSymbolsWithoutStopping) {
  ASSERT_EQ(Setup("p 21/c"), 0);
  const SYMMETRY_DATA_TYPE before = SymmetryData;
  const FixedArray<int, 3> noShift;
  for (const char* symbol : {"q 2 2 2", "1 21/c", "p 4 4 4"}) {
    SCOPED_TRACE(symbol);
    SymmetryData.SpaceGroupSymbol = symbol;
    MessageText.clear();
    int status = 0;
    EXPECT_NO_THROW(LookupSpaceGroupSymbol(0, noShift, status));
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(MessageText.starts_with("Problems handling space group symbol:\n")) << MessageText;
    EXPECT_EQ(SymmetryData.Rotation, before.Rotation);
    EXPECT_EQ(SymmetryData.OperatorCount, before.OperatorCount);
  }
  // On rhombohedral axes the letter is checked after the operators are built.
  SymmetryData.SpaceGroupSymbol = "x 3";
  SymmetryData.RhombohedralAxes = 1;
  int status = 0;
  EXPECT_NO_THROW(LookupSpaceGroupSymbol(0, noShift, status));
  EXPECT_EQ(status, -1);
  EXPECT_EQ(SymmetryData.Rotation, before.Rotation);
}

TEST_F(SpaceGroupSetup, LookupBuildsOperatorsOnlyAndTakesAGivenOrigin) {
  SymmetryData.SpaceGroupSymbol = "p 21 21 21";
  FixedArray<int, 3> shift;
  int status = 0;
  LookupSpaceGroupSymbol(0, shift, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(SymmetryData.OperatorCount, 4);
  EXPECT_EQ(SymmetryData.LatticeType, 1);
  EXPECT_EQ(SymmetryData.FullOperatorCount, 0);  // the derived data are not built
  EXPECT_EQ(CellMetric.MetricState, kMetricStale);
  EXPECT_FLOAT_EQ(SymmetryData.Translation(2, 1), 0.5f);
  // An origin of (1/4,0,0) given instead of the parser's own: 1/2-x,-y,1/2+z becomes -x,-y,1/2+z.
  shift = {6, 0, 0};
  LookupSpaceGroupSymbol(1, shift, status);
  ASSERT_EQ(status, 0);
  EXPECT_FLOAT_EQ(SymmetryData.Translation(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(SymmetryData.Translation(2, 3), 0.5f);
}

TEST_F(SpaceGroupSetup, CentringEntriesAndTables) {
  SymmetryData.LatticeType = 6;
  SymmetryData.OperatorCount = 1;
  SymmetryData.Centrosymmetric = 1;
  SymmetryData.Rotation(1, 1, 1) = 1;
  SymmetryData.Rotation(1, 2, 3) = -1;
  SymmetryData.Rotation(1, 3, 2) = 1;
  BuildOperatorTables();
  EXPECT_EQ(SymmetryData.CompactRotation(1, 2, 1), -3);
  SetCentringVectors();
  EXPECT_EQ(SymmetryData.CentringListCount, 4);
  EXPECT_EQ(SymmetryData.FullOperatorCount, 8);
  EXPECT_FLOAT_EQ(SymmetryData.RotationMatrices(2, 3, 1), -1.0f);
  SetCentringVectorEntry(2, 7);
  EXPECT_EQ(SymmetryData.CentringListCount, 2);
  EXPECT_FLOAT_EQ(SymmetryData.CentringList(1, 2), 0.666667f);
  SetCentringVectorEntry(5, 1);  // beyond the list: ignored
  EXPECT_EQ(SymmetryData.CentringListCount, 2);
}

}  // namespace
}  // namespace ket
