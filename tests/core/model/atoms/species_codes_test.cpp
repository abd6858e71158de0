#include "core/model/atoms/species_codes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/crystal/element_table.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

using testing_species::AtomOf;
using testing_species::AtomsOf;
using testing_species::SetSpecies;

class SpeciesCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
    // Species 1 C, 2 H, 3 O, 4 Fe, 5 P, 6 Na, 7 Cl.
    SetSpecies({{"C", 6}, {"H", 1}, {"O", 8}, {"Fe", 26}, {"P", 15}, {"Na", 11}, {"Cl", 17}});
  }
  void TearDown() override { ReleaseElementTable(); }

  // n atoms of each species of the list.
  static AtomArray Model(const std::vector<std::pair<int, int>>& species_counts) {
    int n = 0;
    for (const auto& sc : species_counts) n += sc.second;
    AtomArray atoms(n);
    int i = 0;
    for (const auto& [s, count] : species_counts) {
      for (int k = 0; k < count; ++k) atoms(++i) = AtomOf(s);
    }
    return atoms;
  }
};

TEST_F(SpeciesCodes, ElementRowsOfSpeciesCodes) {
  const std::vector<int> codes = {0, -30000, 40003, 10000};
  std::vector<int> indices(codes.size(), -1);
  ElementIndicesOfSpecies(indices, codes);
  EXPECT_EQ(indices, (std::vector<int>{0, ElementIndexBySymbol("O"), ElementIndexBySymbol("Fe"), 6}));
}

TEST_F(SpeciesCodes, SpeciesCodesOfAtomicNumbers) {
  const std::vector<int> numbers = {8, 92, 6, 0};
  std::vector<int> codes(numbers.size(), -1);
  SpeciesCodesOfAtomicNumbers(codes, numbers);
  EXPECT_EQ(codes, (std::vector<int>{30000, 0, 10000, 0}));
  std::vector<int> in_place = numbers;
  SpeciesCodesOfAtomicNumbers(in_place, in_place);
  EXPECT_EQ(in_place, codes);
}

TEST_F(SpeciesCodes, MatchSpeciesCodesThroughTheSpeciesList) {
  ElementList species;
  GrowElementList(species, 3);
  species(1).TableIndex = ElementIndexBySymbol("C");
  species(2).TableIndex = 0;  // a symbol the table lacks
  species(3).TableIndex = ElementIndexBySymbol("O");
  const std::vector<int> indices = {ElementIndexBySymbol("O"), ElementIndexBySymbol("C"), ElementIndexBySymbol("Fe"), 0};
  std::vector<int> codes(indices.size(), -1);
  MatchSpeciesCodes(codes, indices, species);
  // Iron has no species, and an atom without element does not take the unknown species.
  EXPECT_EQ(codes, (std::vector<int>{30000, 10000, 0, 0}));

  std::vector<int> in_place = indices;  // a reader's index column becomes the code column
  MatchSpeciesCodes(in_place, in_place, species);
  EXPECT_EQ(in_place, (std::vector<int>{30000, 10000, 0, 0}));

  std::fill(codes.begin(), codes.end(), -1);
  MatchSpeciesCodes(codes, indices, ElementList());
  EXPECT_EQ(codes, (std::vector<int>(indices.size(), 0)));
}

TEST_F(SpeciesCodes, ElementListOfAtoms) {
  const AtomArray atoms = AtomsOf({AtomOf(3), AtomOf(1), AtomOf(0), AtomOf(3), AtomOf(4)});
  ElementList list;
  AtomElementList(atoms, list);
  ASSERT_EQ(AllocatedExtent(list), 3);  // the peak does not enter
  EXPECT_EQ(list(1).AtomicNumber, 6);
  EXPECT_EQ(list(1).CellCount, 1.0f);
  EXPECT_EQ(list(2).AtomicNumber, 8);
  EXPECT_EQ(list(2).CellCount, 2.0f);
  EXPECT_EQ(list(3).AtomicNumber, 26);
}

TEST_F(SpeciesCodes, CoordinateUncertainties) {
  ATOM_TYPE a;
  EXPECT_FALSE(AtomHasCoordinateSU(a));
  a.sxyz[2] = -0.002f;
  EXPECT_TRUE(AtomHasCoordinateSU(a));
}

TEST_F(SpeciesCodes, CompositionClasses) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> model;
    int expected;
  };
  using namespace composition_class;
  const std::vector<Case> cases = {
      {"benzene", {{1, 6}, {2, 6}}, kOrganic},
      {"NaCl, no carbon", {{6, 4}, {7, 4}}, kInorganic},
      // One Fe binds N(0.7 x 3) = 2 oxygens: 100 x 3 / 89 = 3 < 21.
      {"C40 H40 O8 Fe", {{1, 40}, {2, 40}, {3, 8}, {4, 1}}, kMetalOrganic},
      // Phosphorus binds N(0.7 x 5) = 4 oxygens: 100 x (1 + 4 + 2) / 25 = 28.
      {"C10 H5 O8 P Fe", {{1, 10}, {2, 5}, {3, 8}, {5, 1}, {4, 1}}, kInorganic},
      {"C15 Fe5", {{1, 15}, {4, 5}}, kInorganic},
      {"peaks only", {{0, 5}}, kInorganic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ModelCompositionClass(Model(c.model)), c.expected);
  }
  EXPECT_EQ(ModelCompositionClass(AtomArray()), kInorganic);

  ElementList list;
  GrowElementList(list, 2);
  list(1).AtomicNumber = 6;
  list(2).AtomicNumber = 26;
  EXPECT_EQ(ElementListClass(list, std::vector<int>{10, 0}), kOrganic);
  EXPECT_EQ(ElementListClass(list, std::vector<int>{10, 1}), kMetalOrganic);
  EXPECT_EQ(ElementListClass(list, std::vector<int>{2, 1}), kInorganic);
}

}  // namespace
}  // namespace ket
