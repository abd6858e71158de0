#include "core/model/neighbour_lists.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/base/array_values.hpp"

namespace ket {
namespace {

std::vector<int> Members(const NEIGHBOUR_TYPE& record) {
  return std::vector<int>(record.atoms.data(), record.atoms.data() + record.count);
}

std::vector<std::array<int, 2>> Pairs(const BondList& list) {
  std::vector<std::array<int, 2>> pairs;
  for (int k = 1; k <= BondCount(list); ++k) pairs.push_back({list(k).atom1, list(k).atom2});
  return pairs;
}

using NeighbourListsTest = CubicCellTest;

TEST(NeighbourLists, BuiltFromBonds) {
  NeighbourLists lists;
  BuildNeighbourLists(4, Bonds({{1, 2}, {3, 1}, {2, 3}}), lists);
  ASSERT_EQ(lists.size(), 4);
  EXPECT_EQ(Members(lists(1)), (std::vector<int>{2, 3}));
  EXPECT_EQ(Members(lists(2)), (std::vector<int>{1, 3}));
  EXPECT_EQ(Members(lists(3)), (std::vector<int>{1, 2}));
  EXPECT_EQ(lists(4).count, 0);
  EXPECT_FALSE(lists(4).atoms.allocated());

  // A bond (i, i) gives i once; atoms above n get no record.
  BuildNeighbourLists(2, Bonds({{2, 2}, {1, 5}}), lists);
  ASSERT_EQ(lists.size(), 2);
  EXPECT_EQ(Members(lists(1)), (std::vector<int>{5}));
  EXPECT_EQ(Members(lists(2)), (std::vector<int>{2}));

  BuildNeighbourLists(3, BondList(), lists);
  ASSERT_EQ(lists.size(), 3);
  EXPECT_EQ(lists(2).count, 0);
  BuildNeighbourLists(0, BondList(), lists);
  EXPECT_FALSE(lists.allocated());
}

TEST(NeighbourLists, ResizeAndAppend) {
  NeighbourLists lists;
  BuildNeighbourLists(3, Bonds({{1, 2}, {1, 3}}), lists);
  ResizeNeighbourLists(lists, 5);
  ASSERT_EQ(lists.size(), 5);
  EXPECT_EQ(Members(lists(1)), (std::vector<int>{2, 3}));
  EXPECT_EQ(lists(5).count, 0);
  ResizeNeighbourLists(lists, 5, false);
  EXPECT_EQ(lists(1).count, 0);
  EXPECT_FALSE(lists(1).atoms.allocated());

  NEIGHBOUR_TYPE record;
  AppendToNeighbourList(record, 2, std::vector<int>{7, 9});
  EXPECT_EQ(Members(record), (std::vector<int>{7, 9}));
  NEIGHBOUR_TYPE one;
  AppendToNeighbourList(one, 1, std::vector<int>{4});
  AppendToNeighbourList(one, 2, std::vector<int>{7, 9, 11});
  EXPECT_EQ(one.count, 3);
  EXPECT_EQ(Members(one), (std::vector<int>{4, 7, 9}));
  AppendToNeighbourList(one, 0, std::vector<int>{});
  EXPECT_EQ(one.count, 3);
}

TEST(NeighbourLists, FromPackedFormAndMatrix) {
  NeighbourLists lists;
  NeighbourListsFromIconn(4, ArrayOf<int>({3, 1, 2, 0, 2, 3, -1, 4, 1, 0}), lists);
  EXPECT_EQ(Members(lists(1)), (std::vector<int>{2, 4}));
  EXPECT_EQ(Members(lists(2)), (std::vector<int>{1}));
  EXPECT_EQ(lists(3).count, 0);
  EXPECT_EQ(Members(lists(4)), (std::vector<int>{1}));
  // A triple joining an atom to itself enters it twice, and finds room for both.
  NeighbourListsFromIconn(2, ArrayOf<int>({1, 2, 2, 0}), lists);
  EXPECT_EQ(Members(lists(2)), (std::vector<int>{2, 2}));

  Array<int, 2> matrix(3, 3);
  matrix.fill(0);
  matrix(1, 3) = matrix(3, 1) = 1;
  matrix(2, 3) = matrix(3, 2) = 1;
  NeighbourListsFromMatrix(matrix, lists);
  ASSERT_EQ(lists.size(), 3);
  EXPECT_EQ(Members(lists(3)), (std::vector<int>{1, 2}));
  EXPECT_EQ(Members(lists(1)), (std::vector<int>{3}));
}

TEST_F(NeighbourListsTest, BondListFromNeighboursSortedByLabels) {
  AtomArray atoms(3);
  const char* labels[] = {"C3", "C1", "O2"};
  for (int k = 1; k <= 3; ++k) {
    atoms(k).xyz[0] = 0.1f * static_cast<float>(k);
    atoms(k).label = labels[k - 1];
    atoms(k).label.resize(16, ' ');
  }
  NeighbourLists lists;
  BuildNeighbourLists(3, Bonds({{1, 2}, {3, 1}, {2, 3}}), lists);
  BondList bonds;
  int pairs = 0;
  BondDistanceListFromNeighbours(lists, atoms, bonds, pairs);
  EXPECT_EQ(pairs, 3);
  EXPECT_EQ(Pairs(bonds), (std::vector<std::array<int, 2>>{{1, 2}, {1, 3}, {2, 3}}));
  EXPECT_EQ(bonds(2).sigma, 0.03f);
  EXPECT_NEAR(bonds(2).distance, 2.0f, 1e-5f);

  BondDistanceListFromNeighbours(lists, atoms, bonds, pairs, true);
  EXPECT_EQ(Pairs(bonds), (std::vector<std::array<int, 2>>{{2, 1}, {2, 3}, {1, 3}}));
}

// Lists read from a file may name a partner on one side only, or more pairs than a given
// capacity: the bond list grows instead of being written past its end.
TEST_F(NeighbourListsTest, OneSidedListsAndSmallCapacity) {
  const AtomArray atoms(4);
  NeighbourLists lists;
  ResizeNeighbourLists(lists, 4);
  AppendToNeighbourList(lists(1), 3, std::vector<int>{2, 3, 4});
  AppendToNeighbourList(lists(2), 1, std::vector<int>{3});
  AppendToNeighbourList(lists(4), 1, std::vector<int>{9});  // no such atom
  BondList bonds;
  int pairs = 0;
  BondDistanceListFromNeighbours(lists, atoms, bonds, pairs);
  EXPECT_EQ(pairs, 4);
  EXPECT_EQ(Pairs(bonds), (std::vector<std::array<int, 2>>{{1, 2}, {1, 3}, {1, 4}, {2, 3}}));
  BondDistanceListFromNeighbours(lists, atoms, bonds, pairs, false, 1);
  EXPECT_EQ(pairs, 4);
  EXPECT_EQ(BondCount(bonds), 4);
}

}  // namespace
}  // namespace ket
