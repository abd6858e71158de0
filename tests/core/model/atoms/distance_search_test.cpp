#include "core/model/atoms/distance_search.hpp"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::TestAtom;
using Point = std::array<float, 3>;

AtomArray Atoms(const std::vector<ATOM_TYPE>& list) {
  AtomArray atoms(static_cast<int>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) atoms(static_cast<int>(i) + 1) = list[i];
  return atoms;
}

class DistanceSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetTestSpecies();
    CurrentMetricTensor = MetricTensor(std::array<float, 6>{10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  }
};

TEST_F(DistanceSearch, BondsBetweenTwoListsByTheTableWindows) {
  const AtomArray a = Atoms({TestAtom("C", 0, 0, 0), TestAtom("Q", 5, 5, 5)});
  const AtomArray b = Atoms({
      TestAtom("H", BondMaxDistance(1, 1, 6), 0, 0),  // on the upper edge of the C-H window
      TestAtom("C", 0, 0, 0.899f),                     // just below the shortest C-C window
      TestAtom("O", 0, 1.5f, 0),
      TestAtom("H", 5, 5, 5.9f),  // next to the peak
  });
  BondList bonds;
  BondsBetweenAtomLists(a, b, bonds);
  ASSERT_EQ(BondCount(bonds), 2);
  EXPECT_EQ(bonds(1), (BOND_TYPE{1, 1, BondMaxDistance(1, 1, 6), 0.3f, 0}));
  EXPECT_EQ(bonds(2), (BOND_TYPE{1, 3, 1.5f, 0.3f, 0}));

  // Either list empty: the bonds stay; no bonded pair: the list ends unallocated.
  BondsBetweenAtomLists(AtomArray(), b, bonds);
  BondsBetweenAtomLists(a, AtomArray(), bonds);
  EXPECT_EQ(BondCount(bonds), 2);
  BondsBetweenAtomLists(Atoms({TestAtom("Q", 0, 0, 0)}), b, bonds);
  EXPECT_FALSE(bonds.allocated());
}

TEST_F(DistanceSearch, BondToTheNearestAtomOnce) {
  // Fractional positions in a 10 A cube: atoms 2 and 3 are equally near atom 1.
  const AtomArray atoms = Atoms({TestAtom("C", 0, 0, 0), TestAtom("C", 0.15f, 0, 0), TestAtom("C", 0, 0.15f, 0),
                                 TestAtom("C", 0.5f, 0.5f, 0.5f)});
  BondList bonds;
  BondToNearestAtom(atoms, 1, bonds);
  ASSERT_EQ(BondCount(bonds), 1);
  EXPECT_EQ(bonds(1).atom1, 1);
  EXPECT_EQ(bonds(1).atom2, 2);
  EXPECT_NEAR(bonds(1).distance, 1.5f, 1e-5f);
  BondToNearestAtom(atoms, 2, bonds);  // the bond 1-2 is there already, the other way round
  EXPECT_EQ(BondCount(bonds), 1);
  BondToNearestAtom(atoms, 4, bonds);
  EXPECT_EQ(BondCount(bonds), 2);

  BondList none;
  BondToNearestAtom(Atoms({TestAtom("C", 0, 0, 0)}), 1, none);
  EXPECT_FALSE(none.allocated());
}

TEST_F(DistanceSearch, NearestAtomAndAtomsByDistance) {
  const AtomArray atoms = Atoms({TestAtom("C", 3, 0, 0), TestAtom("C", 0, 2, 0), TestAtom("C", 0, 0, -2),
                                 TestAtom("C", 1, 0, 0)});
  const Point origin = {0, 0, 0};
  int index = 0;
  float distance = 0.0f;
  NearestAtom(origin, atoms, index, distance);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(distance, 1.0f);
  NearestAtom(origin, Atoms({atoms(1), atoms(2), atoms(3)}), index, distance);
  EXPECT_EQ(index, 2);  // 2 and 3 tie: the lower index
  EXPECT_EQ(distance, 2.0f);

  Array<int> order(4);
  Array<float> distances(4);
  const std::array<int, 1> excluded = {4};
  AtomsByDistance(origin, atoms, order, &distances, excluded);
  EXPECT_EQ(order(3), 1);
  EXPECT_EQ(distances(3), 3.0f);
  EXPECT_EQ(distances(1), 2.0f);
  EXPECT_EQ(distances(2), 2.0f);
  EXPECT_EQ(order(1) + order(2), 5);  // atoms 2 and 3, in either order
  EXPECT_EQ(order(4), 0);             // the excluded atom leaves its slot alone

  Array<int> untouched(2);
  untouched.fill(-7);
  const std::array<int, 2> all = {1, 2};
  AtomsByDistance(origin, Atoms({atoms(1), atoms(2)}), untouched, nullptr, all);
  EXPECT_EQ(untouched(1), -7);
  EXPECT_EQ(untouched(2), -7);
}

TEST_F(DistanceSearch, PointsAgainstABox) {
  const Point low = {0, 0, 0};
  const Point high = {1, 1, 1};
  struct Case {
    const char* what;
    std::vector<Point> points;
    int mode;
    bool outside;
  };
  const std::vector<Case> cases = {
      {"bounds count as inside", {{0, 1, 0}, {1, 1, 1}}, kBoxAnyOutside, false},
      {"one of two outside, any", {{0.5f, 0.5f, 0.5f}, {0.5f, 1.01f, 0.5f}}, kBoxAnyOutside, true},
      {"one of two outside, all", {{0.5f, 0.5f, 0.5f}, {0.5f, 1.01f, 0.5f}}, kBoxAllOutside, false},
      {"one inside, all", {{0.5f, 0.5f, 0.5f}}, kBoxAllOutside, false},
      {"both outside, all", {{-0.1f, 0.5f, 0.5f}, {0.5f, 0.5f, 2.0f}}, kBoxAllOutside, true},
      {"centroid inside though both are outside", {{-0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}}, kBoxCentroidOutside, false},
      {"centroid outside", {{0.9f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}}, kBoxCentroidOutside, true},
      {"none, all", {}, kBoxAllOutside, true},
      {"none, any", {}, kBoxAnyOutside, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ATOM_TYPE> list;
    PointList points;
    if (!c.points.empty()) points.allocate(static_cast<int>(c.points.size()));
    for (std::size_t k = 0; k < c.points.size(); ++k) {
      list.push_back(TestAtom("C", c.points[k][0], c.points[k][1], c.points[k][2]));
      points(static_cast<int>(k) + 1) = c.points[k];
    }
    EXPECT_EQ(PointsOutsideBox(list.empty() ? AtomArray() : Atoms(list), low, high, c.mode), c.outside);
    EXPECT_EQ(PointsOutsideBox(points, low, high, c.mode), c.outside);
  }
}

}  // namespace
}  // namespace ket
