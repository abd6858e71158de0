#include "core/model/angle_lists.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/core/model/bond_list_values.hpp"

namespace ket {
namespace {

std::vector<std::array<int, 3>> Triples(const AngleList& list) {
  std::vector<std::array<int, 3>> triples;
  for (int k = 1; k <= AngleCount(list); ++k) triples.push_back({list(k).atom1, list(k).centre, list(k).atom3});
  return triples;
}

// Atoms at fractional positions of a cubic 10 A cell.
AtomArray AtomsAt(const std::vector<std::array<float, 3>>& xyz) {
  AtomArray atoms(static_cast<long>(xyz.size()));
  for (std::size_t k = 0; k < xyz.size(); ++k) {
    for (std::size_t i = 0; i < 3; ++i) atoms(static_cast<long>(k) + 1).xyz[i] = xyz[k][i];
  }
  return atoms;
}

using AngleListsTest = CubicCellTest;

TEST_F(AngleListsTest, FromNeighbourLists) {
  // Atom 1 at the centre with neighbours 5, 7, 9 along x, y, -x.
  const AtomArray atoms = AtomsAt({{0.5f, 0.5f, 0.5f}, {}, {}, {}, {0.6f, 0.5f, 0.5f}, {}, {0.5f, 0.6f, 0.5f}, {},
                                   {0.4f, 0.5f, 0.5f}});
  NeighbourLists lists;
  ResizeNeighbourLists(lists, 9);
  AppendToNeighbourList(lists(1), 3, std::vector<int>{5, 7, 9});
  AppendToNeighbourList(lists(5), 1, std::vector<int>{1});
  AngleList angles;
  int count = 0;
  BuildNeighbourAngleList(lists, atoms, angles, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(Triples(angles), (std::vector<std::array<int, 3>>{{5, 1, 7}, {5, 1, 9}, {7, 1, 9}}));
  EXPECT_NEAR(angles(1).angle, 90.0f, 1e-3f);
  EXPECT_NEAR(angles(2).angle, 180.0f, 1e-3f);
  EXPECT_EQ(angles(3).sigma, 3.0f);

  ResizeNeighbourLists(lists, 2, false);
  AppendToNeighbourList(lists(1), 1, std::vector<int>{2});
  BuildNeighbourAngleList(lists, atoms, angles, count);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(angles.allocated());
  EXPECT_EQ(AngleCount(angles), 0);
}

TEST_F(AngleListsTest, SortedByLabels) {
  AtomArray atoms = AtomsAt({{0.5f, 0.5f, 0.5f}, {0.6f, 0.5f, 0.5f}, {0.5f, 0.6f, 0.5f}, {0.5f, 0.5f, 0.6f}});
  const char* labels[] = {"N1", "O2", "C3", "C1"};
  for (int k = 1; k <= 4; ++k) atoms(k).label = labels[k - 1];
  NeighbourLists lists;
  ResizeNeighbourLists(lists, 4);
  AppendToNeighbourList(lists(1), 3, std::vector<int>{2, 3, 4});
  AngleList angles;
  int count = 0;
  BuildNeighbourAngleList(lists, atoms, angles, count, true);
  // Keys C1N1C3, C1N1O2, C3N1O2.
  EXPECT_EQ(Triples(angles), (std::vector<std::array<int, 3>>{{4, 1, 3}, {4, 1, 2}, {3, 1, 2}}));
}

TEST_F(AngleListsTest, FromBondList) {
  const AtomArray atoms = AtomsAt({{0.6f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.6f, 0.5f}, {0.1f, 0.1f, 0.1f},
                                   {0.2f, 0.1f, 0.1f}});
  AngleList angles;
  BuildBondAngleList(Bonds({{1, 2}, {2, 3}, {4, 5}}), atoms, angles);
  EXPECT_EQ(Triples(angles), (std::vector<std::array<int, 3>>{{1, 2, 3}}));
  EXPECT_NEAR(angles(1).angle, 90.0f, 1e-3f);
  BuildBondAngleList(Bonds({{2, 1}, {2, 3}}), atoms, angles);
  EXPECT_EQ(Triples(angles), (std::vector<std::array<int, 3>>{{1, 2, 3}}));
  BuildBondAngleList(Bonds({{1, 2}, {3, 2}}), atoms, angles, std::nullopt, true);
  EXPECT_EQ(Triples(angles), (std::vector<std::array<int, 3>>{{1, 2, 3}}));
  EXPECT_NEAR(angles(1).angle, 90.0f, 1e-3f) << "Cartesian positions of the same numbers";

  // Limits: an angle equal to the limit is dropped.
  BuildBondAngleList(Bonds({{1, 2}, {2, 3}}), atoms, angles, 100.0f);
  EXPECT_EQ(AngleCount(angles), 1);
  BuildBondAngleList(Bonds({{1, 2}, {2, 3}}), atoms, angles, angles(1).angle);
  EXPECT_FALSE(angles.allocated());

  // Two bonds joining the same atoms give a zero angle (j, i, j).
  BuildBondAngleList(Bonds({{1, 2}, {2, 1}}), atoms, angles);
  EXPECT_EQ(Triples(angles), (std::vector<std::array<int, 3>>{{2, 1, 2}}));
  EXPECT_EQ(angles(1).angle, 0.0f);

  BuildBondAngleList(BondList(), atoms, angles);
  EXPECT_EQ(AngleCount(angles), 1) << "an unallocated bond list leaves the angle list";
  BuildBondAngleList(Bonds({{1, 2}, {4, 5}}), atoms, angles);
  EXPECT_FALSE(angles.allocated());
}

TEST_F(AngleListsTest, StarOfFourBondsGrowsTheList) {
  const AtomArray atoms = AtomsAt({{0.5f, 0.5f, 0.5f}, {0.6f, 0.5f, 0.5f}, {0.5f, 0.6f, 0.5f}, {0.5f, 0.5f, 0.6f},
                                   {0.4f, 0.4f, 0.4f}});
  AngleList angles;
  BuildBondAngleList(Bonds({{1, 2}, {1, 3}, {1, 4}, {1, 5}}), atoms, angles);
  EXPECT_EQ(Triples(angles), (std::vector<std::array<int, 3>>{{2, 1, 3}, {2, 1, 4}, {2, 1, 5}, {3, 1, 4}, {3, 1, 5},
                                                             {4, 1, 5}}));
}

TEST(AngleLists, ResizesKeepOrRenew) {
  TorsionList torsions;
  EXPECT_EQ(TorsionCount(torsions), 0);
  ResizeTorsionList(torsions, 2);
  torsions(1).atom1 = 8;
  ResizeTorsionList(torsions, 2, false);
  EXPECT_EQ(torsions(1).atom1, 8);
  ResizeTorsionList(torsions, 3);
  EXPECT_EQ(torsions(1).atom1, 8);
  EXPECT_EQ(TorsionCount(torsions), 3);
  ResizeTorsionList(torsions, 0);
  EXPECT_FALSE(torsions.allocated());
  AngleList angles;
  ResizeAngleList(angles, 4);
  angles(4).centre = 3;
  ResizeAngleList(angles, 5, true);
  EXPECT_EQ(angles(4).centre, 3);
}

}  // namespace
}  // namespace ket
