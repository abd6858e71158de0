#include "core/model/contacts/intramolecular_hbonds.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/model/contacts/hbond_rules.hpp"
#include "core/model/molecules/bond_sides.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/contacts/contact_fixture.hpp"

namespace ket {
namespace {

using Pairs = std::vector<std::pair<int, int>>;
using testing_species::AtomsOf;

class IntramolecularHBondsTest : public test::ContactModelTest {
 protected:
  // O1-C2-C3(-C10)-C4-O5: the two oxygens four bonds apart at 2.6 A, as in a hydrogen bond that
  // closes a six-membered ring; C9-C6(O7)O8, a carboxyl group whose oxygens are 2.2 A apart.
  void SetUp() override {
    ContactModelTest::SetUp();
    Group("p 1", 20.0f, 20.0f, 20.0f);
    model = AtomsOf({At("O", 0, 0, 0), At("C", 0, 5, 0), At("C", 0, 5, 5), At("C", 5, 5, 5), At("O", 2.6f, 0, 0),
                     At("C", 10, 10, 10), At("O", 10, 10, 12), At("O", 10, 12.2f, 12), At("C", 14, 14, 14),
                     At("C", 0, 0, 10)});
    bonds = Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 7}, {6, 8}, {9, 6}, {3, 10}});
  }
  Pairs Find(const BondList& b) {
    BondList pairs;
    FindIntramolecularHBonds(model, b, pairs);
    return PairsOf(pairs);
  }
  AtomArray model;
  BondList bonds;
};

TEST_F(IntramolecularHBondsTest, BondSeparationDecidesBetweenRingAndCarboxyl) {
  struct Case {
    int min_separation;
    Pairs expected;
  };
  const Case cases[] = {
      {3, {{1, 5}}},          // the default: the ring closure only
      {4, {}},                // four bonds are too few now
      {1, {{1, 5}, {7, 8}}},  // two bonds apart is enough
      {0, {{1, 5}, {7, 8}}},
  };
  for (const Case& c : cases) {
    HBondSettings.MinBondSeparation = c.min_separation;
    EXPECT_EQ(Find(bonds), c.expected) << "MinBondSeparation " << c.min_separation;
  }
}

TEST_F(IntramolecularHBondsTest, PairsOutsideEveryCommonSideListAreAlwaysListed) {
  // Without bonds no side list exists; the carboxyl's oxygens are then just two close atoms.
  EXPECT_EQ(Find(BondList()), (Pairs{{1, 5}, {7, 8}}));
}

TEST_F(IntramolecularHBondsTest, APairAlreadyListedIsNotAppendedAgain) {
  BondList pairs = Bonds({{5, 1}});
  FindIntramolecularHBonds(model, bonds, pairs);
  EXPECT_EQ(PairsOf(pairs), (Pairs{{5, 1}}));
}

TEST_F(IntramolecularHBondsTest, BondSeparationCountsWithinOneSideList) {
  NeighbourLists neighbours, sides;
  BuildNeighbourLists(10, bonds, neighbours);
  int count = 0;
  BuildBondSideLists(model, neighbours, bonds, count, sides);
  EXPECT_EQ(BondSeparation(1, 5, neighbours, count, sides), 4);
  EXPECT_EQ(BondSeparation(7, 8, neighbours, count, sides), 2);
  EXPECT_EQ(BondSeparation(9, 6, neighbours, count, sides), 1);
  EXPECT_EQ(BondSeparation(1, 7, neighbours, count, sides), 0);  // two molecules
}

}  // namespace
}  // namespace ket
