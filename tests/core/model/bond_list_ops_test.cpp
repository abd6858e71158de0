#include "core/model/bond_list_ops.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/bond_pairs.hpp"
#include "tests/core/model/sucrose_model.hpp"

namespace ket {
namespace {

using test::Pairs;
using test::PairsOf;

TEST(PackBondList, CountNamesOnlyTheTriplesStored) {
  const BondList five = Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  Array<int> iconn(10);
  iconn.fill(-7);
  PackBondList(five, iconn);
  // Room for (10 - 1) / 3 = 3 triples: the count says 3, so readers stop at the last one stored.
  EXPECT_EQ(std::vector<int>(iconn.begin(), iconn.end()), (std::vector<int>{3, 1, 2, 0, 2, 3, 0, 3, 4, 0}));
  Array<int> room(16);
  PackBondList(five, room);
  EXPECT_EQ(room(1), 5);
  EXPECT_EQ(room(14), 5);
  EXPECT_EQ(room(15), 6);
  EXPECT_EQ(room(16), 0);
  Array<int> single(4);
  single.fill(9);
  PackBondList(BondList(), single);
  EXPECT_EQ(std::vector<int>(single.begin(), single.end()), (std::vector<int>{0, 9, 9, 9}));
}

TEST(BondIndexMatrix, LastBondOfAPairWins) {
  Array<int, 2> m(3, 3);
  m.fill(5);
  BondIndexMatrix(Bonds({{1, 2}, {2, 1}, {2, 3}}), m);
  EXPECT_EQ(m(1, 2), 2);
  EXPECT_EQ(m(2, 1), 2);
  EXPECT_EQ(m(3, 2), 3);
  EXPECT_EQ(m(1, 3), 0);
  EXPECT_EQ(m(1, 1), 0);
}

TEST(AppendBonds, OffsetUniqueAndEmptyDestination) {
  BondList dest = Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  BondList source = Bonds({{1, 2}, {2, 3}, {1, 3}});
  source(2).distance = 1.5f;
  source(2).order = 2;
  AppendBonds(dest, source, 10);
  EXPECT_EQ(PairsOf(dest), (Pairs{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {11, 12}, {12, 13}, {11, 13}}));
  EXPECT_EQ(dest(6).distance, 1.5f);
  EXPECT_EQ(dest(6).order, 2);

  BondList negative = Bonds({{7, 8}});
  AppendBonds(negative, Bonds({{1, 2}}), -5);
  EXPECT_EQ(PairsOf(negative), (Pairs{{7, 8}, {1, 2}}));

  BondList unique = Bonds({{1, 2}});
  AppendBonds(unique, Bonds({{2, 1}, {3, 4}, {3, 4}}), std::nullopt, true);
  EXPECT_EQ(PairsOf(unique), (Pairs{{1, 2}, {3, 4}, {3, 4}}));

  BondList empty;
  AppendBonds(empty, Bonds({{1, 2}, {2, 3}}), 3);
  EXPECT_EQ(PairsOf(empty), (Pairs{{4, 5}, {5, 6}}));
  BondList untouched = Bonds({{1, 2}});
  AppendBonds(untouched, BondList(), 3);
  EXPECT_EQ(PairsOf(untouched), (Pairs{{1, 2}}));
}

TEST(CopyBonds, ExactCopyOrUnallocated) {
  BondList source = Bonds({{1, 2}, {3, 4}});
  source(2) = BOND_TYPE{3, 4, 1.2f, 0.01f, 3};
  BondList dest = Bonds({{9, 9}, {8, 8}, {7, 7}});
  CopyBonds(dest, source);
  ASSERT_EQ(BondCount(dest), 2);
  EXPECT_EQ(dest(1), source(1));
  EXPECT_EQ(dest(2), source(2));
  CopyBonds(dest, BondList());
  EXPECT_FALSE(dest.allocated());
}

TEST(CompareBondLists, MembershipOnly) {
  struct Case {
    Pairs first, second;
    int result;
  };
  const std::vector<Case> cases = {
      {{{1, 2}, {2, 3}}, {{3, 2}, {2, 1}}, 0},
      {{{1, 2}, {2, 3}, {3, 4}}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, 2},
      {{{1, 2}, {2, 3}}, {{1, 2}, {3, 4}}, 1},
      {{{1, 2}, {1, 2}}, {{1, 2}, {3, 4}}, 0},
      {{}, {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareBondLists(Bonds(c.first), Bonds(c.second)), c.result);
}

using AppendBondDistancesTest = CubicCellTest;

TEST_F(AppendBondDistancesTest, AddsNewPairsWithTheirLengths) {
  AtomArray atoms(5);
  atoms(3).xyz[0] = 0.1f;
  atoms(5).xyz[1] = 0.25f;
  const std::vector<int> i = {3, 3};
  const std::vector<int> j = {5, 5};
  BondList list;
  AppendBondDistances(list, atoms, i, j);
  ASSERT_EQ(BondCount(list), 2);  // a pair given twice is added twice
  EXPECT_EQ(list(1).atom1, 3);
  EXPECT_EQ(list(1).atom2, 5);
  EXPECT_NEAR(list(1).distance, std::sqrt(1.0f + 6.25f), 1e-5f);
  EXPECT_EQ(list(1).sigma, 0.3f);
  EXPECT_EQ(list(2), list(1));
  BondList present = Bonds({{5, 3}});
  AppendBondDistances(present, atoms, i, j);
  EXPECT_EQ(PairsOf(present), (Pairs{{5, 3}}));
  EXPECT_EQ(present(1).distance, 0.0f);
}

TEST(BondsWithinSubset, NumberedByPositionInTheSubset) {
  BondList bonds = Bonds({{2, 9}, {9, 7}, {4, 2}});
  bonds(1).distance = 1.5f;
  const std::vector<int> subset = {7, 2, 9};
  BondList result = Bonds({{1, 1}});
  int count = -1;
  BondsWithinSubset(bonds, subset, result, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(PairsOf(result), (Pairs{{1, 3}, {2, 3}}));
  EXPECT_EQ(result(2).distance, 0.0f);  // default record, not the bond's
  const std::vector<int> twice = {9, 2, 2};  // more joined pairs than bonds: the result grows
  BondsWithinSubset(bonds, twice, result, count);
  EXPECT_EQ(PairsOf(result), (Pairs{{1, 2}, {1, 3}}));
  const std::vector<int> apart = {4, 9};
  BondsWithinSubset(bonds, apart, result, count);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(result.allocated());
}

TEST(ShiftBondAtomsAbove, OnlyAtomsAboveTheThreshold) {
  BondList list = Bonds({{5, 6}, {7, 1}});
  ShiftBondAtomsAbove(list, 2, 5);
  EXPECT_EQ(PairsOf(list), (Pairs{{5, 8}, {9, 1}}));
}

using SucroseBondLists = test::SucroseModel;

TEST_F(SucroseBondLists, PackedAndRebuiltListHoldsTheSameBonds) {
  Array<int> iconn(1 + 3 * 11);
  PackBondList(bonds, iconn);
  BondList rebuilt;
  BondDistanceList(iconn, rebuilt, atoms);
  EXPECT_EQ(CompareBondLists(bonds, rebuilt), 0);
  EXPECT_NEAR(rebuilt(FindBond(rebuilt, 1, 2)).distance, 1.4136f, 1e-4f);  // O1-C1 of the CIF
}

}  // namespace
}  // namespace ket
