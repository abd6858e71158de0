#include "core/model/contacts/hbond_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/crystal/element_table.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/contacts/bonded_hydrogens.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::TestAtom;

AtomArray One(const ATOM_TYPE& a) {
  AtomArray atoms(1);
  atoms(1) = a;
  return atoms;
}

class HBondRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");  // van der Waals radii
    FillBondLengthTable();
    test::SetTestSpecies();
  }
  // Classifies the pair (first at the origin, second at distance d along x) as the image scan
  // does with both lists asked for; hydrogens gives the hydrogen counts of the two atoms.
  void Classify(const std::string& a, const std::string& b, float d, bool& hbond, bool& contact,
                std::vector<int> hydrogens = {1, 1}) {
    const AtomArray image = One(TestAtom(a, 0.0f, 0.0f, 0.0f));
    const AtomArray model = One(TestAtom(b, d, 0.0f, 0.0f));
    NeighbourLists hi, hm;
    ResizeNeighbourLists(hi, 1);
    ResizeNeighbourLists(hm, 1);
    hi(1).count = hydrogens[0];
    hm(1).count = hydrogens[1];
    BondList hbonds, contacts;
    FindImageHBondsAndContacts(image, model, hi, hm, &hbonds, true, &contacts, true);
    hbond = BondCount(hbonds) == 1;
    contact = BondCount(contacts) == 1;
    if (hbond) {
      EXPECT_EQ(hbonds(1), (BOND_TYPE{1, 1, hbonds(1).distance, 0.3f, 0}));
    }
  }
};

TEST_F(HBondRulesTest, PairsAreHydrogenBondsShortContactsOrNeither) {
  const float oo = 2.0f * VdwRadiusByZ(8);
  const float cc = 2.0f * VdwRadiusByZ(6);
  const float no_single = NominalBondLength(1, 7, 8);
  ASSERT_GT(no_single, 0.0f);
  struct Case {
    const char* what;
    const char* a;
    const char* b;
    float d;
    bool hbond;
    bool contact;
  };
  const Case cases[] = {
      {"O...O inside the radius sum", "O", "O", 2.70f, true, false},
      {"O...O at the radius sum (upper bound exclusive)", "O", "O", oo, false, false},
      {"O...O beyond the radius sum", "O", "O", oo + 0.2f, false, false},
      {"C...C closer than the radius sum", "C", "C", cc - 0.3f, false, true},
      {"N-O at a single-bond distance", "N", "O", no_single, false, false},
      {"N-O just over 0.3 A beyond the bond", "N", "O", no_single + 0.35f, true, false},
      {"O...F with fluorine switched off as acceptor", "O", "F", 2.70f, false, true},
      {"two atoms at one point", "O", "O", 0.0f, false, false},
  };
  for (const Case& c : cases) {
    bool hbond = false, contact = false;
    Classify(c.a, c.b, c.d, hbond, contact);
    EXPECT_EQ(hbond, c.hbond) << c.what;
    EXPECT_EQ(contact, c.contact) << c.what;
  }
}

TEST_F(HBondRulesTest, RequiredHydrogenMustSitOnADonor) {
  HBondSettings.RequireHydrogen = 1;
  bool hbond = false, contact = false;
  Classify("O", "O", 2.7f, hbond, contact, {0, 0});
  EXPECT_FALSE(hbond);
  EXPECT_TRUE(contact);
  Classify("O", "O", 2.7f, hbond, contact, {0, 1});
  EXPECT_TRUE(hbond);
  EXPECT_FALSE(contact);
  // A hydrogen on an acceptor-only element does not qualify the pair.
  Classify("Cl", "O", 3.0f, hbond, contact, {1, 0});
  EXPECT_FALSE(hbond);
}

TEST_F(HBondRulesTest, SettingsChangeTheNextSearch) {
  bool hbond = false, contact = false;
  HBondSettings.AcceptorElements[3].On = 1;  // fluorine
  Classify("O", "F", 2.7f, hbond, contact);
  EXPECT_TRUE(hbond);
  HBondSettings.UpperOffset = -0.5f;  // window now ends at s - 0.5
  Classify("O", "O", 2.7f, hbond, contact);
  EXPECT_FALSE(hbond);
  EXPECT_TRUE(contact);
}

TEST_F(HBondRulesTest, OnlyHydrogenBondsLeaveTheContactListAlone) {
  const AtomArray image = testing_species::AtomsOf({TestAtom("C", 0, 0, 0), TestAtom("O", 0, 0, 0)});
  const AtomArray model = One(TestAtom("O", 2.7f, 0, 0));
  NeighbourLists hi, hm;
  HydrogenEntriesForSearch(image, 2, BondList(), hi);
  HydrogenEntriesForSearch(model, 1, BondList(), hm);
  BondList hbonds, contacts;
  ResizeBondArray(contacts, 1);
  FindImageHBondsAndContacts(image, model, hi, hm, &hbonds, true, &contacts, false);
  ASSERT_EQ(BondCount(hbonds), 1);
  EXPECT_EQ(hbonds(1).atom1, 2);
  EXPECT_EQ(BondCount(contacts), 1);
}

TEST(BondedHydrogensTest, ListsTheHydrogensOfEveryAtomInBondOrder) {
  test::SetTestSpecies();
  // C1 with H2, H3, H4 (bonded in the order 4, 2, 3); H5-H6 a hydrogen molecule; O7 bonded to C1.
  const AtomArray atoms = testing_species::AtomsOf({TestAtom("C", 0, 0, 0), TestAtom("H", 0, 0, 0), TestAtom("H", 0, 0, 0),
                                         TestAtom("H", 0, 0, 0), TestAtom("H", 0, 0, 0), TestAtom("H", 0, 0, 0),
                                         TestAtom("O", 0, 0, 0)});
  BondList bonds;
  const std::vector<std::pair<int, int>> pairs = {{4, 1}, {1, 2}, {1, 3}, {5, 6}, {1, 7}, {6, 5}};
  ResizeBondArray(bonds, static_cast<int>(pairs.size()));
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    bonds(static_cast<long>(k) + 1).atom1 = pairs[k].first;
    bonds(static_cast<long>(k) + 1).atom2 = pairs[k].second;
  }
  NeighbourLists lists;
  HydrogensOfAtoms(lists, atoms, 7, bonds);
  const std::vector<std::vector<int>> expected = {{4, 2, 3}, {}, {}, {}, {6, 6}, {5, 5}, {}};
  for (int i = 1; i <= 7; ++i) {
    std::vector<int> got;
    for (int k = 1; k <= lists(i).count; ++k) got.push_back(lists(i).atoms(k));
    EXPECT_EQ(got, expected[static_cast<std::size_t>(i - 1)]) << "atom " << i;
  }
  HydrogensOfAtoms(lists, atoms, 7, BondList());
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(lists(i).count, 0);
}

}  // namespace
}  // namespace ket
