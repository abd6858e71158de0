#include "core/model/atoms/atoms_uncalled.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/crystal/element_table.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

using testing_species::AtomOf;
using testing_species::AtomsOf;

class SpeciesUncalled : public ::testing::Test {
 protected:
  void SetUp() override { ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen"); }
  void TearDown() override { ReleaseElementTable(); }
};

TEST_F(SpeciesUncalled, AssignElementsByPeakHeight) {
  // Cell content C6 H8 O2 as species 1, 2, 3; one operator, so each peak uses up one atom.
  testing_species::SetSpecies({{"C", 6}, {"H", 1}, {"O", 8}});
  SymmetryData.FullOperatorCount = 1;
  ElementList content;
  AddElementToList(content, 6, 6);
  AddElementToList(content, 1, 8);
  AddElementToList(content, 8, 2);

  struct Case {
    std::vector<float> heights;
    std::vector<int> species;
  };
  const std::vector<Case> cases = {
      {{80, 78, 62, 60, 59, 58, 57, 55}, {3, 3, 1, 1, 1, 1, 1, 1}},
      // The third peak finds oxygen used up and becomes carbon; the last finds carbon used up as
      // well and falls back on the lightest element taking part, carbon.
      {{80, 79, 78, 62, 60, 59, 58, 57, 55}, {3, 3, 1, 1, 1, 1, 1, 1, 1}},
      {{55, 80, 62, 78}, {1, 3, 1, 3}},  // visited by height, not by position
  };
  for (const Case& c : cases) {
    AtomArray peaks(static_cast<long>(c.heights.size()));
    for (std::size_t i = 0; i < c.heights.size(); ++i) peaks(static_cast<long>(i) + 1).zcode = c.heights[i];
    AssignElementsByKey(peaks, content, 0);
    for (std::size_t i = 0; i < c.species.size(); ++i) {
      EXPECT_EQ(peaks(static_cast<long>(i) + 1).spcode, 10000 * c.species[i]) << "peak " << c.heights[i];
    }
  }
  AtomArray peaks = AtomsOf({AtomOf(3)});
  AssignElementsByKey(peaks, ElementList(), 0);
  EXPECT_EQ(peaks(1).spcode, 0);
}

TEST_F(SpeciesUncalled, CellContentFromSiteFactors) {
  struct Case {
    float oxygen_sitefac;
    float carbon_count;
    float oxygen_count;
  };
  const std::vector<Case> cases = {{1.0f, 1.0f, 1.0f}, {0.5f, 2.0f, 1.0f}};
  for (const Case& c : cases) {
    AtomArray atoms = AtomsOf({AtomOf(0), AtomOf(0), AtomOf(0)});
    atoms(1).elem = 6;
    atoms(2).elem = 6;
    atoms(3).elem = 8;
    atoms(1).sitefac = atoms(2).sitefac = 0.5f;
    atoms(3).sitefac = c.oxygen_sitefac;
    ElementList list;
    CellContentFromAtoms(atoms, list);
    ASSERT_EQ(AllocatedExtent(list), 2);
    EXPECT_FLOAT_EQ(list(1).CellCount, c.carbon_count);
    EXPECT_FLOAT_EQ(list(2).CellCount, c.oxygen_count);
  }
}

TEST(SpeciesUncalledLabels, RepeatsAndLookUps) {
  const AtomArray atoms = AtomsOf({AtomOf(1, "C1"), AtomOf(1, "O1"), AtomOf(1, "c1")});
  EXPECT_FALSE(LabelRepeatsEarlier(atoms, 1));
  EXPECT_FALSE(LabelRepeatsEarlier(atoms, 2));
  EXPECT_TRUE(LabelRepeatsEarlier(atoms, 3));
  EXPECT_EQ(HighestLabelNumber(AtomsOf({AtomOf(1, "N5"), AtomOf(1, "n7"), AtomOf(1, "O9")}), "N2"), 7);
  EXPECT_EQ(HighestLabelNumber(AtomsOf({AtomOf(1, "N5")}), std::nullopt, "O"), 0);
  const std::vector<int> keys = {4, 7, 4};
  const std::vector<int> values = {40, 70, 41};
  EXPECT_EQ(ValueForKey(4, keys, values), 40);
  EXPECT_EQ(ValueForKey(5, keys, values), 0);
}

// MakeLabelsUnique keeps the highest number per letters part in a table instead of scanning every
// label for each repeat; the labels must come out as the scan gives them. The scan, written with
// the label queries: each repeated label becomes its letters and one more than the highest number.
TEST(SpeciesUncalledLabels, MakeLabelsUniqueAgreesWithAScanOfEveryLabel) {
  const std::vector<std::string> pool = {"CA", "N", "C", "O", "C1", "c1", "CA3", "O12B", "12", "Q", "CB2", "n", ""};
  AtomArray atoms(600);
  unsigned state = 12345u;
  for (long i = 1; i <= atoms.size(); ++i) {
    state = state * 1103515245u + 12345u;
    atoms(i) = AtomOf(1, pool[(state >> 16) % pool.size()]);
  }
  AtomArray scanned = atoms;
  for (int i = 2; i <= static_cast<int>(scanned.size()); ++i) {
    if (!LabelRepeatsEarlier(scanned, i)) continue;
    std::string prefix;
    int number = 0;
    int status = 0;
    SplitLabelLettersDigits(scanned(i).label, &prefix, number, status);
    const int m = HighestLabelNumber(scanned, std::nullopt, prefix);
    scanned(i).label = FitText(TrimmedText(prefix) + FormatInteger(m + 1), kAtomLabelLength);
  }
  MakeLabelsUnique(atoms);
  for (long i = 1; i <= atoms.size(); ++i) ASSERT_EQ(atoms(i).label, scanned(i).label) << "atom " << i;
}

}  // namespace
}  // namespace ket
