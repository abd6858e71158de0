#include "core/model/contacts/contacts_uncalled.hpp"

#include <gtest/gtest.h>

#include "core/model/contacts/contact_variants.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/contacts/contact_fixture.hpp"

namespace ket {
namespace {

class ContactsUncalledTest : public test::ContactModelTest {};

TEST_F(ContactsUncalledTest, RolesAndWindowOfAPair) {
  EXPECT_EQ(HBondRole(8, 7), 1);
  EXPECT_EQ(HBondRole(17, 8), 1);
  EXPECT_EQ(HBondRole(6, 8), 0);
  bool inside = false;
  float d = 0.0f;
  const Vec3 a = {0, 0, 0}, b = {2.7f, 0, 0}, c = {3.5f, 0, 0};
  InHBondWindow(a, b, 8, 8, inside, d);
  EXPECT_TRUE(inside);
  EXPECT_FLOAT_EQ(d, 2.7f);
  InHBondWindow(a, c, 8, 8, inside, d);
  EXPECT_FALSE(inside);
}

TEST_F(ContactsUncalledTest, HangingContactAndSeparationFilter) {
  BondList contacts = Bonds({{1, 4}, {2, 4}});
  contacts(2).order = kAddedPartnerFlag;
  EXPECT_EQ(FirstHangingContactOf(4, contacts), 2);
  EXPECT_EQ(FirstHangingContactOf(1, contacts), 0);
  // Chain 1-2-3-4 with a branch 2-5: 1...4 are three bonds apart, 1...3 two.
  Group("p 1", 10, 10, 10);
  const AtomArray atoms = testing_species::AtomsOf(
      {At("C", 0, 0, 0), At("C", 1, 0, 0), At("C", 2, 0, 0), At("C", 3, 0, 0), At("C", 1, 1, 0)});
  const BondList bonds = Bonds({{1, 2}, {2, 3}, {3, 4}, {2, 5}});
  BondList list = Bonds({{1, 4}, {1, 3}});
  FilterContactsByBondSeparation(atoms, bonds, list, 2);
  EXPECT_EQ(PairsOf(list), (std::vector<std::pair<int, int>>{{1, 4}}));
}

}  // namespace
}  // namespace ket
