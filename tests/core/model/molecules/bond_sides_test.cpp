#include "core/model/molecules/bond_sides.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/core/model/bond_list_values.hpp"

namespace ket {
namespace {

using Entries = std::vector<std::vector<int>>;

Entries SideLists(int natoms, const BondList& bonds) {
  AtomArray atoms;
  if (natoms > 0) atoms.allocate(natoms);
  NeighbourLists lists;
  BuildNeighbourLists(natoms, bonds, lists);
  NeighbourLists sides;
  int count = -1;
  BuildBondSideLists(atoms, lists, bonds, count, sides);
  EXPECT_EQ(count, static_cast<int>(sides.size()));
  Entries entries;
  for (int k = 1; k <= count; ++k) {
    entries.emplace_back(sides(k).atoms.begin(), sides(k).atoms.begin() + sides(k).count);
  }
  return entries;
}

// Each acyclic bond gives the side of its first atom, then that of its second, each beginning with
// its bond atom; ring-only groups are listed whole, in ascending order.
TEST(BuildBondSideLists, ListsBothSidesOfEveryBondOffRings) {
  struct Case {
    const char* name;
    int atoms;
    std::vector<std::array<int, 2>> bonds;
    Entries entries;
  };
  const std::vector<Case> cases = {
      {"chain C1-C2-H3", 3, {{1, 2}, {2, 3}}, {{1}, {2, 3}, {2, 1}, {3}}},
      {"two-atom molecule and an isolated atom", 3, {{3, 1}}, {{3}, {1}}},
      {"bare ring, bonds listed out of order",
       6,
       {{4, 5}, {1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 1}},
       {{1, 2, 3, 4, 5, 6}}},
      {"ring with a substituent: the ring atoms are in the bond's side",
       4,
       {{1, 2}, {2, 3}, {3, 1}, {3, 4}},
       {{3, 2, 1}, {4}}},
      {"a substituted ring and a bare ring",
       8,
       {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {5, 6}, {6, 7}, {7, 8}, {8, 5}},
       {{3, 2, 1}, {4}, {5, 6, 7, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SideLists(c.atoms, Bonds(c.bonds)), c.entries);
  }
}

// A six-membered ring with a hydrogen on every ring atom: two entries per C-H bond (the heavy
// side from its carbon, then the hydrogen alone) and no entry for the ring.
TEST(BuildBondSideLists, ARingWithHydrogensGivesOnlyTheBondEntries) {
  std::vector<std::array<int, 2>> pairs;
  for (int k = 1; k <= 6; ++k) pairs.push_back({k, k % 6 + 1});
  for (int k = 1; k <= 6; ++k) pairs.push_back({k, k + 6});
  const Entries entries = SideLists(12, Bonds(pairs));
  ASSERT_EQ(entries.size(), 12u);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const std::vector<int>& heavy = entries[static_cast<std::size_t>(2 * k - 2)];
    ASSERT_EQ(heavy.size(), 11u);
    EXPECT_EQ(heavy.front(), k);
    EXPECT_EQ(entries[static_cast<std::size_t>(2 * k - 1)], (std::vector<int>{k + 6}));
  }
}

TEST(BuildBondSideLists, WithoutBondsTheListsStayAsGiven) {
  const AtomArray atoms(2);
  NeighbourLists lists;
  BuildNeighbourLists(2, BondList{}, lists);
  NeighbourLists sides;
  ResizeNeighbourLists(sides, 3);
  int count = -1;
  BuildBondSideLists(atoms, lists, BondList{}, count, sides);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(sides.size(), 3);
}

}  // namespace
}  // namespace ket
