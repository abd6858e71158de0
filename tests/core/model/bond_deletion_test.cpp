#include "core/model/bond_deletion.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/bond_pairs.hpp"
#include "tests/core/model/sucrose_model.hpp"

namespace ket {
namespace {

using test::Pairs;
using test::PairsOf;

Array<int> Map(const std::vector<int>& values) {
  Array<int> map(static_cast<long>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) map(static_cast<long>(i) + 1) = values[i];
  return map;
}

TEST(RemoveBondAt, PositionsInsideAndOutsideTheList) {
  struct Case {
    int k;
    Pairs after;
  };
  const Pairs four = {{1, 2}, {2, 3}, {3, 4}, {4, 5}};
  for (const Case& c : {Case{2, {{1, 2}, {3, 4}, {4, 5}}}, Case{4, {{1, 2}, {2, 3}, {3, 4}}}, Case{0, four},
                        Case{5, four}, Case{-1, four}}) {
    BondList list = Bonds(four);
    list(3).distance = 1.25f;
    RemoveBondAt(list, c.k);
    EXPECT_EQ(PairsOf(list), c.after) << "position " << c.k;
  }
  BondList one = Bonds({{1, 2}});
  RemoveBondAt(one, 1);
  EXPECT_FALSE(one.allocated());
}

TEST(RemoveBondBetween, EitherOrderOrNothing) {
  BondList list = Bonds({{1, 2}, {3, 4}});
  RemoveBondBetween(list, 1, 3);
  EXPECT_EQ(PairsOf(list), (Pairs{{1, 2}, {3, 4}}));
  RemoveBondBetween(list, 4, 3);
  EXPECT_EQ(PairsOf(list), (Pairs{{1, 2}}));
}

TEST(PurgeBonds, MarkedBondsAndListedPositions) {
  BondList list = Bonds({{1, 2}, {0, 5}, {3, 4}});
  PurgeBonds(list);
  EXPECT_EQ(PairsOf(list), (Pairs{{1, 2}, {3, 4}}));
  list = Bonds({{1, 2}, {0, 5}, {3, 4}});
  const std::vector<int> third = {3};
  PurgeBonds(list, third);
  EXPECT_EQ(PairsOf(list), (Pairs{{1, 2}}));
}

TEST(DeleteBondsByMaskOrKey, KeepTheUnselectedInOrder) {
  BondList list = Bonds({{1, 2}, {2, 3}, {3, 4}});
  list(2).order = 2;
  const std::vector<int> key = {7, 1, 7};
  DeleteBondsWithKey(list, key, 7);
  ASSERT_EQ(PairsOf(list), (Pairs{{2, 3}}));
  EXPECT_EQ(list(1).order, 2);
  DeleteBondsWithKey(list, std::vector<int>{5}, 7);
  EXPECT_EQ(PairsOf(list), (Pairs{{2, 3}}));
  BondList masked = Bonds({{1, 2}, {2, 3}, {3, 4}});
  DeleteBondsByMask(masked, std::vector<int>{1, 0, 3});
  EXPECT_EQ(PairsOf(masked), (Pairs{{1, 2}, {3, 4}}));
  DeleteBondsByMask(masked, std::vector<int>{0, 0});
  EXPECT_FALSE(masked.allocated());
}

TEST(SubsetBonds, DropsBondsOfDeletedAtomsAndClosesTheNumbering) {
  const Pairs bonds = {{1, 2}, {2, 5}, {4, 6}};
  const std::vector<int> deleted = {5, 3};
  BondList list = Bonds(bonds);
  SubsetBonds(list, deleted);
  EXPECT_EQ(PairsOf(list), (Pairs{{1, 2}, {4, 6}}));
  list = Bonds(bonds);
  SubsetBonds(list, deleted, true);
  EXPECT_EQ(PairsOf(list), (Pairs{{1, 2}, {3, 4}}));
  list = Bonds({{3, 4}});
  SubsetBonds(list, deleted);
  EXPECT_FALSE(list.allocated());
}

TEST(RenumberBondAtoms, UnmappedAtomsTakeTheirBondsAlong) {
  BondList list = Bonds({{1, 3}, {1, 2}});
  RenumberBondAtoms(list, Map({2, 0, 1}));
  EXPECT_EQ(PairsOf(list), (Pairs{{2, 1}}));
}

TEST(CutBondsLeavingSet, KeepsBondsWithinEachSide) {
  const AtomArray atoms(4);
  BondList list = Bonds({{1, 2}, {2, 3}, {3, 4}});
  const std::vector<int> set = {1, 2};
  CutBondsLeavingSet(atoms, list, set);
  EXPECT_EQ(PairsOf(list), (Pairs{{1, 2}, {3, 4}}));
}

TEST(DeleteBondsWithParent, GeneratedEquivalentsAndTheParentBondGo) {
  BondList generated = Bonds({{1, 2}, {3, 4}, {1, 4}});
  BondList parent = Bonds({{1, 2}});
  const std::vector<int> first = {1};
  DeleteBondsWithParent(generated, parent, Map({1, 2, 1, 2}), first);
  EXPECT_FALSE(generated.allocated());
  EXPECT_FALSE(parent.allocated());

  generated = Bonds({{1, 2}, {2, 3}, {3, 4}, {1, 4}});
  parent = Bonds({{2, 3}, {1, 2}});
  DeleteBondsWithParent(generated, parent, Map({1, 2, 3, 2}), first);
  EXPECT_EQ(PairsOf(generated), (Pairs{{2, 3}, {3, 4}}));
  EXPECT_EQ(PairsOf(parent), (Pairs{{2, 3}}));
}

TEST(CompactNeighbourLists, RemovedMembersCloseUp) {
  NeighbourLists lists(3);
  AppendToNeighbourList(lists(1), 3, std::vector<int>{4, 7, 9});
  AppendToNeighbourList(lists(2), 3, std::vector<int>{0, 5, 7});
  AppendToNeighbourList(lists(3), 2, std::vector<int>{0, 5});
  CompactNeighbourLists(lists, std::vector<int>{7});
  EXPECT_EQ(lists(1).count, 2);
  EXPECT_EQ(lists(1).atoms(1), 4);
  EXPECT_EQ(lists(1).atoms(2), 9);
  EXPECT_EQ(lists(2).count, 1);  // the zero already there goes too
  EXPECT_EQ(lists(2).atoms(1), 5);
  EXPECT_EQ(lists(3).count, 2);  // nothing removed: left as it was
  EXPECT_EQ(lists(3).atoms(1), 0);
}

using SucroseDeletion = test::SucroseModel;

TEST_F(SucroseDeletion, CuttingTheRingFromItsSubstituents) {
  // The ring O1 C1 C2 C3 C4 C5 keeps its six bonds; C6-O4 stays within the rest.
  const std::vector<int> ring = {1, 2, 5, 6, 8, 9};
  CutBondsLeavingSet(atoms, bonds, ring);
  EXPECT_EQ(PairsOf(bonds), (Pairs{{1, 2}, {1, 9}, {2, 5}, {5, 6}, {6, 8}, {7, 11}, {8, 9}}));
}

TEST_F(SucroseDeletion, DeletingTheHydrogenRenumbersTheRest) {
  const std::vector<int> hydrogen = {3};
  SubsetBonds(bonds, hydrogen, true);
  EXPECT_EQ(PairsOf(bonds),
            (Pairs{{1, 2}, {1, 8}, {2, 3}, {2, 4}, {4, 5}, {5, 7}, {5, 9}, {6, 10}, {7, 8}, {8, 10}}));
}

}  // namespace
}  // namespace ket
