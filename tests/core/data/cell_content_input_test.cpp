#include "core/data/cell_content_input.hpp"

#include <gtest/gtest.h>

#include "core/base/cell_metric.hpp"
#include "core/base/run_parameters.hpp"
#include "core/base/species_tables.hpp"
#include "core/data/data_directives.hpp"

namespace ket {
namespace {

struct ContentCase {
  const char* text;
  int count;
  std::vector<int> counts;
};

TEST(ParseCellContent, PairsOfSymbolAndCount) {
  const ContentCase cases[] = {
      {"c 12 h 10 n 2", 3, {12, 10, 2}},
      {"c 12 h", -1, {}},
      {"c 12 h x", -1, {}},
      {"", -1, {}},
      {"c 12.7", 1, {12}},
  };
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    std::string word;
    FixedArray<int, kMaxSpecies> flags;
    int count = 0;
    ParseCellContent(text, word, flags, 0, count);
    EXPECT_EQ(count, c.count);
    for (std::size_t i = 0; i < c.counts.size(); ++i) EXPECT_EQ(SpeciesCellCount(static_cast<int>(i) + 1), c.counts[i]);
    EXPECT_EQ(flags(1), 0);
  }
}

TEST(ParseCellContent, SymbolsAndMarksAndTheSpeciesLimit) {
  std::string text;
  for (int i = 1; i <= 19; ++i) text += "s" + std::to_string(i) + " " + std::to_string(i) + " ";
  std::string word;
  FixedArray<int, kMaxSpecies> flags;
  int count = 0;
  ParseCellContent(text, word, flags, 1, count);
  EXPECT_EQ(count, 18);
  EXPECT_EQ(SpeciesSymbols(18), "s18");
  EXPECT_EQ(SpeciesCellCount(18), 18);
  EXPECT_EQ(SpeciesSymbolCodes(2), SpeciesSymbolCode("s2"));
  EXPECT_EQ(flags(18), 1);
}

class SizeClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataDirectiveSettings();
    RadiationKind = 0;
    StructureType = 0;
    SpeciesCount = 0;
  }
  void TearDown() override { ResetDataDirectiveSettings(); }
};

TEST_F(SizeClassTest, ClassFromAtomsInTheAsymmetricUnit) {
  const std::pair<float, int> cases[] = {{5.0f, 1}, {5.5f, 2}, {80.0f, 2}, {300.0f, 3}, {1750.0f, 6}, {1751.0f, 7}};
  for (const auto& [atoms, expected] : cases) {
    AsymmetricUnitAtoms = atoms;
    NormalisationDefaultsSet = 1;
    EXPECT_EQ(StructureSizeClass(), expected) << atoms;
    EXPECT_EQ(SizeClassCopy, expected);
  }
  RadiationKind = 2;
  AsymmetricUnitAtoms = 5.0f;
  EXPECT_EQ(StructureSizeClass(), 2);
  // A class fixed by the directive stays.
  RadiationKind = 0;
  SizeGiven = 1;
  StructureType = 5;
  EXPECT_EQ(StructureSizeClass(), 5);
}

TEST_F(SizeClassTest, NormalisationDefaultsOncePerJobAndNeverOverUserRequests) {
  AsymmetricUnitAtoms = 200.0f;
  StructureSizeClass();
  EXPECT_EQ(RenormalisationSwitch, 1);
  EXPECT_EQ(LowAngleCorrectionSwitch, -1);

  ResetDataDirectiveSettings();
  AsymmetricUnitAtoms = 250.0f;
  LowAngleCorrectionRequest = 0;  // "noco"
  LowAngleCorrectionSwitch = -1;
  CellMetric.Volume = 100000.0f;
  SpeciesCount = 1;
  SpeciesAtomicNumber(1) = 6;
  SpeciesCellCount(1) = 2000;
  StructureSizeClass();
  // Solvent above 0.2 moves class 3 to 4 and would switch the correction on, but "noco" holds.
  EXPECT_EQ(StructureType, 4);
  EXPECT_EQ(RenormalisationSwitch, 1);
  EXPECT_EQ(LowAngleCorrectionSwitch, -1);

  // Later calls in the same job recompute the class only.
  AsymmetricUnitAtoms = 20.0f;
  RenormalisationSwitch = 7;
  EXPECT_EQ(StructureSizeClass(), 2);
  EXPECT_EQ(RenormalisationSwitch, 7);
}

}  // namespace
}  // namespace ket
