#include "core/model/contacts/hydrogen_groups.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

struct KindBond {
  int a;
  int b;
  int kind;
};

// Atoms of the given elements (positions do not matter to the group) and bonds with their kinds.
void BuildModel(const std::vector<std::string>& elements, const std::vector<KindBond>& kinds, AtomArray& atoms,
                BondList& bonds) {
  atoms.allocate(static_cast<long>(elements.size()));
  for (std::size_t i = 0; i < elements.size(); ++i) atoms(static_cast<long>(i) + 1) = test::TestAtom(elements[i], 0, 0, 0);
  bonds.allocate(static_cast<long>(kinds.size()));
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    bonds(static_cast<long>(k) + 1) = BOND_TYPE{kinds[k].a, kinds[k].b, 1.5f, 0.3f, kinds[k].kind};
  }
}

class HydrogenGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::SetTestSpecies(); }
};

// The group of atom 1 follows from its element, its bond count and the kinds of its bonds.
TEST_F(HydrogenGroupsTest, GroupFollowsElementBondCountAndKinds) {
  struct Case {
    const char* what;
    std::vector<std::string> elements;
    std::vector<KindBond> bonds;
    int group;
  };
  const std::vector<Case> cases = {
      {"methyl", {"C", "C"}, {{1, 2, 1}}, kHydrogenGroupMethyl},
      {"terminal =CH2", {"C", "C"}, {{1, 2, 2}}, kHydrogenGroupTerminalMethylene},
      {"acetylenic", {"C", "C"}, {{1, 2, 3}}, kHydrogenGroupAcetylenic},
      {"methylene", {"C", "C", "C"}, {{1, 2, 1}, {1, 3, 1}}, kHydrogenGroupMethylene},
      {"ring carbon between two alternating single bonds", {"C", "C", "C"}, {{2, 1, 4}, {1, 3, 4}},
       kHydrogenGroupAromatic},
      {"ring carbon with alternating single and double", {"C", "C", "C"}, {{1, 2, 4}, {1, 3, 5}},
       kHydrogenGroupAromatic},
      {"vinyl CH", {"C", "C", "C"}, {{1, 2, 1}, {1, 3, 2}}, kHydrogenGroupAromatic},
      {"methine", {"C", "C", "C", "O"}, {{1, 2, 1}, {1, 3, 1}, {4, 1, 1}}, kHydrogenGroupMethine},
      {"quaternary carbon", {"C", "C", "C", "C", "C"}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}},
       kHydrogenGroupNone},
      {"sp2 carbon with three neighbours", {"C", "C", "C", "O"}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 2}},
       kHydrogenGroupNone},
      {"three bonds, one aromatic", {"C", "C", "C", "C"}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 4}}, kHydrogenGroupNone},
      {"bond kinds not assigned", {"C", "C"}, {{1, 2, 0}}, kHydrogenGroupNone},
      {"carbon without bonds", {"C"}, {}, kHydrogenGroupNone},
      {"hydroxyl", {"O", "C"}, {{1, 2, 1}}, kHydrogenGroupHydroxyl},
      {"carbonyl oxygen", {"O", "C"}, {{2, 1, 2}}, kHydrogenGroupNone},
      {"N-O single bond", {"O", "N"}, {{1, 2, 1}}, kHydrogenGroupNone},
      {"ether oxygen", {"O", "C", "C"}, {{1, 2, 1}, {1, 3, 1}}, kHydrogenGroupNone},
      {"amine", {"N", "C", "C"}, {{1, 2, 1}, {2, 3, 1}}, kHydrogenGroupNone},
      {"amide NH2", {"N", "C", "O", "C"}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}, kHydrogenGroupTerminalMethylene},
      {"amide NH", {"N", "C", "O", "C"}, {{1, 2, 1}, {2, 3, 2}, {1, 4, 1}}, kHydrogenGroupAromatic},
      {"ring nitrogen with two aromatic bonds", {"N", "C", "C"}, {{1, 2, 4}, {1, 3, 4}}, kHydrogenGroupAromatic},
      {"imine nitrogen", {"N", "C"}, {{1, 2, 2}}, kHydrogenGroupNone},
      {"chlorine", {"Cl", "C"}, {{1, 2, 1}}, kHydrogenGroupNone},
  };
  for (const Case& c : cases) {
    AtomArray atoms;
    BondList bonds;
    BuildModel(c.elements, c.bonds, atoms, bonds);
    EXPECT_EQ(HydrogenGroupType(atoms, bonds, 1), c.group) << c.what;
  }
}

TEST_F(HydrogenGroupsTest, DistanceComesFromTheEntryOfElementAndIndex) {
  struct Case {
    const char* element;
    std::optional<int> index;
    float placement;
    float normalised;
  };
  const std::vector<Case> cases = {
      {"C", std::nullopt, 0.969f, 1.10f}, {"C", 4, 0.93f, 1.08f}, {"C", 6, 0.93f, 1.08f},
      {"C", 7, 0.98f, 1.10f},             {"N", 1, 0.865f, 1.01f}, {"N", 6, 0.898f, 1.01f},
      {"N", 5, 0.88f, 1.01f},             {"O", 7, 0.82f, 0.95f},  {"Cl", 1, 0.98f, 1.10f},
  };
  for (const Case& c : cases) {
    const ATOM_TYPE atom = test::TestAtom(c.element, 0, 0, 0);
    EXPECT_EQ(HydrogenDistance(atom, c.index), c.placement) << c.element << c.index.value_or(0);
    EXPECT_EQ(HydrogenDistance(atom, c.index, false), c.normalised) << c.element << c.index.value_or(0);
  }
  EXPECT_EQ(XHDistanceEntry(5, 3), 11);
  EXPECT_EQ(XHDistanceEntry(16, 3), 10);
}

// The dialog's values hold until the run state is reset.
TEST_F(HydrogenGroupsTest, NormalisedTableIsRestoredByItsReset) {
  NormalisedXHDistances(7) = 0.99f;
  EXPECT_EQ(HydrogenDistance(test::TestAtom("O", 0, 0, 0), 7, false), 0.99f);
  ResetHydrogenDistances();
  EXPECT_EQ(NormalisedXHDistances(7), 0.95f);
}

}  // namespace
}  // namespace ket
