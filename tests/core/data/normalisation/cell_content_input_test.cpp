#include "core/data/normalisation/cell_content_input.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/data_job.hpp"
#include "core/data/normalisation/pseudo_translation_stats.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"
#include "tests/core/listing_capture.hpp"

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
      {"c 100000000 h 0", 2, {100000000, 0}},
      {"c 100000001", -2, {}},
      {"c 6 ga 99999999999", -2, {6}},
      {"cs -1 sn 1", -2, {}},
      {"c -0.5", -2, {}},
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
  // The group of the symbol (in a 10 Angstrom cell) and a content of the atomic numbers and counts.
  static void SetUpContent(const char* symbol, const std::vector<std::pair<int, int>>& z_and_count) {
    test::SetUpGroup(symbol, CellRecord{10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
    SpeciesCount = static_cast<int>(z_and_count.size());
    for (int k = 1; k <= SpeciesCount; ++k) {
      SpeciesAtomicNumber(k) = z_and_count[k - 1].first;
      SpeciesCellCount(k) = z_and_count[k - 1].second;
      SpeciesNames(k) = "Element";
      SpeciesSymbols(k) = "x";
    }
  }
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

// 24 C, 4 N and 8 O in P21/c: 36 / (2 x 2 x 1) = 9 atoms in the asymmetric unit, sigma2 = 1572,
// sigma3 = 10652, 34 equivalent equal atoms.
TEST_F(SizeClassTest, CellContentMomentsAndCounts) {
  SetUpContent("p 1 21/c 1", {{6, 24}, {7, 4}, {8, 8}});
  int status = 0;
  test::ListingCapture listing;
  ProcessCellContent(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(AsymmetricUnitAtoms, 9.0f);
  EXPECT_EQ(StructureType, 2);
  EXPECT_EQ(RenormalisationSwitch, -1);
  EXPECT_EQ(LowAngleCorrectionSwitch, -1);
  EXPECT_NEAR(SigmaRatio, 10652.0 / std::pow(1572.0, 1.5), 1e-6);
  EXPECT_EQ(EquivalentAtomCount, 34);
  EXPECT_NE(listing.Text().find("    Number of atoms in asymmetric unit =     9.00\n"), std::string::npos);

  for (int k = 1; k <= 3; ++k) SpeciesCellCount(k) = 0;
  ProcessCellContent(1, status);
  EXPECT_EQ(status, -1);
}

// Counts at the bound keep F(000) beyond the int range exact; counts that got past the readers
// are summed wide and held at the end of the int range, so that a large content never reads as
// "not enough atoms".
TEST_F(SizeClassTest, LargeCountsKeepTheirSums) {
  SetUpContent("p 1", {{6, kMaxSpeciesCellCount}, {82, kMaxSpeciesCellCount}});
  int status = 0;
  {
    test::ListingCapture listing;
    ProcessCellContent(1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CellAtomCount, 200000000);
    EXPECT_NE(listing.Text().find("F(000)                          =  8800000000\n"), std::string::npos)
        << listing.Text();
  }
  for (int k = 1; k <= 2; ++k) SpeciesCellCount(k) = INT_MAX;
  test::ListingCapture listing;
  ProcessCellContent(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(CellAtomCount, INT_MAX);
}

TEST(StrongReflections, CountFromAtomsOperatorsAndResolution) {
  EXPECT_EQ(StrongReflectionCount(10.0f, 1), 245);
  EXPECT_EQ(PhasingReflectionCountFor(150.0f, 1, -99999.0f), 1050);
  EXPECT_EQ(PhasingReflectionCountFor(250.0f, 2, -99999.0f), 1912);
  EXPECT_EQ(PhasingReflectionCountFor(250.0f, 2, 2.0f), 2550);
}

}  // namespace
}  // namespace ket
