#include "core/model/connectivity_walks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/sucrose_model.hpp"

namespace ket {
namespace {

// Neighbour lists of atoms 1..n from pairs, each entry in increasing order.
NeighbourLists Graph(int n, const std::vector<std::array<int, 2>>& pairs) {
  std::vector<std::vector<int>> members(static_cast<std::size_t>(n) + 1);
  for (const auto& [a, b] : pairs) {
    members[static_cast<std::size_t>(a)].push_back(b);
    members[static_cast<std::size_t>(b)].push_back(a);
  }
  NeighbourLists lists;
  lists.allocate(n);
  for (int i = 1; i <= n; ++i) {
    auto& m = members[static_cast<std::size_t>(i)];
    std::sort(m.begin(), m.end());
    AppendToNeighbourList(lists(i), static_cast<int>(m.size()), m);
  }
  return lists;
}

std::vector<std::array<int, 2>> Ring(int n, int first = 1) {
  std::vector<std::array<int, 2>> pairs;
  for (int i = 0; i < n; ++i) pairs.push_back({first + i, first + (i + 1) % n});
  return pairs;
}

// Model R7: the ring 1-6 and atom 7 on atom 1.
NeighbourLists R7() {
  auto pairs = Ring(6);
  pairs.push_back({1, 7});
  return Graph(7, pairs);
}

std::vector<int> Members(const NEIGHBOUR_TYPE& e) { return {e.atoms.data(), e.atoms.data() + e.count}; }

std::vector<std::vector<int>> AllMembers(const NeighbourLists& lists) {
  std::vector<std::vector<int>> all;
  for (int i = 1; i <= static_cast<int>(lists.size()); ++i) all.push_back(Members(lists(i)));
  return all;
}

std::vector<int> Head(const Array<int>& a, int n) { return {a.data(), a.data() + n}; }

TEST(PathExists, RingMembershipAndReachabilityLeaveTheListsAsTheyWere) {
  NeighbourLists lists = R7();
  const auto before = AllMembers(lists);
  struct Case {
    int a, b;
    bool found;
  };
  for (const Case c : {Case{1, 1, true}, Case{7, 7, false}, Case{4, 4, true}, Case{7, 4, true}, Case{4, 7, true}}) {
    bool found = !c.found;
    PathExists(c.a, c.b, lists, found);
    EXPECT_EQ(found, c.found) << c.a << " from " << c.b;
    EXPECT_EQ(AllMembers(lists), before);
  }
}

TEST(PathExists, BondMarkedByTheCallerIsAskedAboutAndUnmarkedAfterwards) {
  NeighbourLists lists = R7();
  const auto before = AllMembers(lists);
  // Is the bond 1-7 on a ring? Mark it in both entries and ask whether 7 reaches 1.
  lists(1).atoms(3) = -7;
  lists(7).atoms(1) = -1;
  bool found = true;
  PathExists(1, 7, lists, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(AllMembers(lists), before);
  // The ring bond 1-2 is on a ring.
  lists(1).atoms(1) = -2;
  lists(2).atoms(1) = -1;
  PathExists(1, 2, lists, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(AllMembers(lists), before);
}

TEST(PathExists, LongChainNeedsNoDeepCallStack) {
  constexpr int n = 200000;
  std::vector<std::array<int, 2>> pairs;
  for (int i = 1; i < n; ++i) pairs.push_back({i, i + 1});
  NeighbourLists chain = Graph(n, pairs);
  bool found = false;
  PathExists(n, 1, chain, found);
  EXPECT_TRUE(found);
  PathExists(1, 1, chain, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(Members(chain(n / 2)), (std::vector<int>{n / 2 - 1, n / 2 + 1}));
  pairs.push_back({n, 1});
  NeighbourLists ring = Graph(n, pairs);
  PathExists(n / 2, n / 2, ring, found);
  EXPECT_TRUE(found);
}

TEST(ShortestRingPath, SmallestRingsAndPathsOfModelR7) {
  NeighbourLists lists = R7();
  const auto before = AllMembers(lists);
  Array<int> path(12);
  int count = 0;
  ShortestRingPath(1, 1, lists, path, count);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(Head(path, 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  ShortestRingPath(7, 7, lists, path, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(path(1), 7);
  ShortestRingPath(1, 2, lists, path, count);  // bonded directly
  EXPECT_EQ(count, 1);
  EXPECT_EQ(AllMembers(lists), before);
  // The direct bond ends the search in any order of the entry of atom 1.
  std::swap(lists(1).atoms(1), lists(1).atoms(3));
  ShortestRingPath(1, 2, lists, path, count);
  EXPECT_EQ(count, 1);
}

TEST(ShortestRingPath, PathTowardsAnUnbondedTargetEndsAtTheAtomBondedToIt) {
  NeighbourLists ring = Graph(6, Ring(6));
  Array<int> path(12);
  int count = 0;
  ShortestRingPath(1, 3, ring, path, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Head(path, 2), (std::vector<int>{1, 2}));
}

TEST(ShortestRingPath, RingsUpToTwelveAtomsAreFound) {
  struct Case {
    int size, count;
  };
  for (const Case c : {Case{3, 3}, Case{11, 11}, Case{12, 12}, Case{13, 1}}) {
    NeighbourLists ring = Graph(c.size, Ring(c.size));
    Array<int> path(std::max(c.size, 12));
    int count = 0;
    ShortestRingPath(1, 1, ring, path, count);
    EXPECT_EQ(count, c.count) << "ring of " << c.size;
  }
}

TEST(ShortestRingPath, FusedRingsGiveTheSmallerRing) {
  // Two six-membered rings sharing the bond 5-6, as in naphthalene; the ten-membered perimeter
  // also passes through atom 8.
  auto pairs = Ring(6);
  for (const std::array<int, 2> p : {std::array<int, 2>{6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 5}}) pairs.push_back(p);
  NeighbourLists lists = Graph(10, pairs);
  Array<int> path(12);
  int count = 0;
  ShortestRingPath(8, 8, lists, path, count);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(Head(path, 6), (std::vector<int>{8, 7, 6, 5, 10, 9}));
}

TEST(ShortestBondPath, CountsBondsDirectBondsIncluded) {
  const NeighbourLists lists = R7();
  struct Case {
    int a, b, count;
    std::vector<int> path;
  };
  const Case cases[] = {
      {1, 2, 1, {1, 2}},           // bonded
      {7, 4, 4, {7, 1, 2, 3, 4}},  // round either side of the ring: the first in list order
      {2, 6, 2, {2, 1, 6}},        // the short way round
      {3, 3, 0, {}},               // an atom to itself
  };
  for (const Case& c : cases) {
    Array<int> path(2);
    int count = -1;
    ShortestBondPath(c.a, c.b, lists, path, count);
    EXPECT_EQ(count, c.count) << c.a << "-" << c.b;
    if (count > 0) {
      EXPECT_EQ(Head(path, count + 1), c.path) << c.a << "-" << c.b;
    }
  }
}

TEST(ShortestBondPath, PathsLongerThanElevenBondsAreNotFound) {
  std::vector<std::array<int, 2>> chain;
  for (int i = 1; i < 14; ++i) chain.push_back({i, i + 1});
  const NeighbourLists lists = Graph(14, chain);
  Array<int> path;
  int count = -1;
  ShortestBondPath(1, 12, lists, path, count);
  EXPECT_EQ(count, 11);
  ShortestBondPath(1, 13, lists, path, count);
  EXPECT_EQ(count, 0);
  const NeighbourLists apart = Graph(4, {{1, 2}, {3, 4}});
  ShortestBondPath(1, 4, apart, path, count);
  EXPECT_EQ(count, 0);
}

TEST(SplitAtBond, SidesOfAChainBondAndOfARingBond) {
  const NeighbourLists lists = R7();
  const BondList bonds = Bonds({{1, 7}, {1, 2}});
  Array<int> a(7);
  Array<int> b(7);
  int na = 0;
  int nb = 0;
  bool ring = true;
  SplitAtBond(1, bonds, lists, a, na, b, nb, ring);
  EXPECT_EQ(Head(a, na), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Head(b, nb), (std::vector<int>{7}));
  EXPECT_FALSE(ring);
  SplitAtBond(2, bonds, lists, a, na, b, nb, ring);
  EXPECT_EQ(Head(a, na), (std::vector<int>{1, 6, 5, 4, 3, 7}));
  EXPECT_EQ(Head(b, nb), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_TRUE(ring);
}

TEST(CollectConnectedAtoms, StopsAtTheExcludedAtom) {
  const NeighbourLists chain = Graph(4, {{3, 1}, {1, 2}, {2, 4}});
  Array<int> list(4);
  list(1) = 1;
  int n = 1;
  CollectConnectedAtoms(chain, 1, 2, n, list);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(Head(list, 2), (std::vector<int>{1, 3}));
}

TEST(CollectConnectedAtoms, ShortListsGrowInsteadOfBeingOverrun) {
  const NeighbourLists lists = R7();
  Array<int> list(1);
  list(1) = 1;
  int n = 1;
  CollectConnectedAtoms(lists, 1, 0, n, list);
  EXPECT_EQ(Head(list, n), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  NeighbourLists lists2 = R7();
  Array<int> path(3);
  ShortestRingPath(1, 1, lists2, path, n);
  EXPECT_EQ(n, 6);
}

TEST(ShortestRingPath, DuplicatedMembersAreRestoredToo) {
  // The bond 1-2 read twice (lists are not de-duplicated).
  auto pairs = Ring(6);
  pairs.push_back({1, 2});
  NeighbourLists lists = Graph(6, pairs);
  const auto before = AllMembers(lists);
  Array<int> path(12);
  int count = 0;
  ShortestRingPath(3, 3, lists, path, count);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(AllMembers(lists), before);
}

TEST(CollectConnectedAtoms, LongChainInDepthFirstOrder) {
  constexpr int n = 200000;
  std::vector<std::array<int, 2>> pairs;
  for (int i = 1; i < n; ++i) pairs.push_back({i, i + 1});
  pairs.push_back({1, n + 1});  // a branch on atom 1, visited after the whole chain
  const NeighbourLists chain = Graph(n + 1, pairs);
  Array<int> list(n + 1);
  list(1) = 1;
  int count = 1;
  CollectConnectedAtoms(chain, 1, 0, count, list);
  ASSERT_EQ(count, n + 1);
  for (int i = 1; i <= n; ++i) ASSERT_EQ(list(i), i);
  EXPECT_EQ(list(n + 1), n + 1);
}

using SucroseWalks = test::SucroseModel;

TEST_F(SucroseWalks, RingOfTheSugarAndTheSidesOfItsBonds) {
  ASSERT_EQ(BondCount(bonds), 11);
  NeighbourLists lists;
  BuildNeighbourLists(11, bonds, lists);
  Array<int> path(12);
  int count = 0;
  ShortestRingPath(2, 2, lists, path, count);  // C1
  EXPECT_EQ(count, 6);
  EXPECT_EQ(Head(path, 6), (std::vector<int>{2, 1, 9, 8, 6, 5}));  // C1 O1 C5 C4 C3 C2
  ShortestRingPath(11, 11, lists, path, count);  // C6 hangs off the ring
  EXPECT_EQ(count, 1);
  ShortestRingPath(4, 10, lists, path, count);  // O2 towards O6: O2 C1 C2 C3
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Head(path, 4), (std::vector<int>{4, 2, 5, 6}));
  bool found = false;
  PathExists(9, 9, lists, found);
  EXPECT_TRUE(found);
  PathExists(7, 7, lists, found);
  EXPECT_FALSE(found);
  Array<int> a(11);
  Array<int> b(11);
  int na = 0;
  int nb = 0;
  bool ring = true;
  SplitAtBond(FindBond(bonds, 9, 11), bonds, lists, a, na, b, nb, ring);  // C5-C6
  EXPECT_FALSE(ring);
  EXPECT_EQ(Head(b, nb), (std::vector<int>{11, 7}));
  EXPECT_EQ(na, 9);
  SplitAtBond(FindBond(bonds, 1, 2), bonds, lists, a, na, b, nb, ring);  // O1-C1
  EXPECT_TRUE(ring);
}

}  // namespace
}  // namespace ket
