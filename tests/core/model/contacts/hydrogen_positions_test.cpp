#include "core/model/contacts/hydrogen_positions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/model/atoms/atom_coordinates.hpp"
#include "tests/core/model/contacts/cartesian_checks.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::AngleDegrees;
using test::At;

// Cartesian atoms, bonds from atom 1 (P) to each listed neighbour and between the given pairs.
struct Group {
  AtomArray atoms;
  BondList bonds;
  NeighbourLists neighbours;
};

Group MakeGroup(const std::vector<Vec3>& positions, const std::vector<std::pair<int, int>>& pairs) {
  Group g;
  g.atoms.allocate(static_cast<long>(positions.size()));
  for (std::size_t i = 0; i < positions.size(); ++i) {
    g.atoms(static_cast<long>(i) + 1) = test::TestAtom("C", positions[i][0], positions[i][1], positions[i][2]);
  }
  g.bonds.allocate(static_cast<long>(pairs.size()));
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    g.bonds(static_cast<long>(k) + 1) = BOND_TYPE{pairs[k].first, pairs[k].second, 1.5f, 0.3f, 1};
  }
  BuildNeighbourLists(AtomCount(g.atoms), g.bonds, g.neighbours);
  return g;
}

class HydrogenPositionsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::SetTestSpecies(); }
  const CELL_TYPE cell_ = BuildCell(std::array<float, 6>{8.0f, 9.0f, 10.0f, 90.0f, 105.0f, 90.0f});
  AtomArray h_;
  BondList b_;
  int status_ = -1;
};

// A methine atom counts as planar up to 0.1 A from its neighbours' plane; above that its hydrogen
// goes opposite the neighbours' centroid.
TEST_F(HydrogenPositionsTest, MethinePlanarityLimit) {
  for (const float height : {0.1f, 0.11f}) {
    Group g = MakeGroup({{0, 0, height}, {1.5f, 0, 0}, {-0.75f, 1.299038f, 0}, {-0.75f, -1.299038f, 0}},
                        {{1, 2}, {1, 3}, {1, 4}});
    PlaceMethineH(h_, b_, 1, g.atoms, g.neighbours, 0.93f, cell_, true, status_);
    if (height <= 0.1f) {
      EXPECT_EQ(status_, 1);
      EXPECT_EQ(h_(1), ATOM_TYPE{});
      EXPECT_EQ(b_(1), BOND_TYPE{});
    } else {
      ASSERT_EQ(status_, 0);
      EXPECT_NEAR(h_(1).xyz[0], 0.0f, 1e-5f);
      EXPECT_NEAR(h_(1).xyz[1], 0.0f, 1e-5f);
      EXPECT_NEAR(h_(1).xyz[2], 0.11f + 0.93f, 1e-5f);
      EXPECT_EQ(b_(1), (BOND_TYPE{1, 5, 0.93f, 0.3f, 0}));
    }
  }
}

TEST_F(HydrogenPositionsTest, AromaticHydrogenBisectsTheOuterAngleInTheRingPlane) {
  Group g = MakeGroup({{0, 0, 0}, {1.39f, 0, 0}, {-0.695f, 1.203775f, 0}}, {{1, 2}, {1, 3}});
  PlaceAromaticH(h_, b_, 1, g.atoms, g.neighbours, 0.93f, cell_, true, status_);
  ASSERT_EQ(status_, 0);
  const Vec3 h = At(h_(1));
  EXPECT_NEAR(CartDistance(h, At(g.atoms(1))), 0.93f, 1e-5f);
  EXPECT_NEAR(AngleDegrees(h, At(g.atoms(1)), At(g.atoms(2))), 120.0f, 0.01f);
  EXPECT_NEAR(AngleDegrees(h, At(g.atoms(1)), At(g.atoms(3))), 120.0f, 0.01f);
  EXPECT_NEAR(h[2], 0.0f, 1e-5f);
}

TEST_F(HydrogenPositionsTest, AcetylenicHydrogenContinuesTheBond) {
  Group g = MakeGroup({{1, 1, 1}, {1, 1, -0.2f}}, {{2, 1}});
  PlaceAcetylenicH(h_, b_, 1, g.atoms, g.neighbours, 0.93f, cell_, true, status_);
  ASSERT_EQ(status_, 0);
  EXPECT_NEAR(h_(1).xyz[0], 1.0f, 1e-6f);
  EXPECT_NEAR(h_(1).xyz[1], 1.0f, 1e-6f);
  EXPECT_NEAR(h_(1).xyz[2], 1.93f, 1e-5f);
}

TEST_F(HydrogenPositionsTest, MethyleneHydrogensAreTetrahedralAndMirrorEachOther) {
  Group g = MakeGroup({{0, 0, 0}, {1.53f, 0, 0}, {-0.5f, 1.446f, 0}}, {{1, 2}, {1, 3}});
  PlaceMethyleneH(h_, b_, 1, g.atoms, g.neighbours, 0.97f, cell_, true, status_);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(AtomCount(h_), 2);
  const Vec3 p = At(g.atoms(1));
  EXPECT_NEAR(AngleDegrees(At(h_(1)), p, At(h_(2))), 109.47f, 0.01f);
  EXPECT_NEAR(h_(1).xyz[2], -h_(2).xyz[2], 1e-5f);
  EXPECT_NEAR(h_(1).xyz[0], h_(2).xyz[0], 1e-5f);
  for (int j = 1; j <= 2; ++j) {
    EXPECT_NEAR(CartDistance(At(h_(j)), p), 0.97f, 1e-5f);
    EXPECT_EQ(b_(j), (BOND_TYPE{1, 3 + j, 0.97f, 0.3f, 0}));
  }
}

// The three hydrogens make 109.47 degrees with the P-A bond and stand 120 degrees apart; the first
// is trans to the reference: the point (0.5, 0.5, 0.5) for a lone neighbour, B1 when A's other
// substituents are trans to each other (construction torsion T, not T / 2), and between them
// otherwise.
TEST_F(HydrogenPositionsTest, MethylHydrogensAreStaggered) {
  struct Case {
    const char* what;
    std::vector<Vec3> positions;
    std::vector<std::pair<int, int>> bonds;
    float firstTorsionToReference;  // torsion H1-P-A-reference, degrees
  };
  const std::vector<Case> cases = {
      {"lone neighbour", {{0, 0, 0}, {0, 0, 1.5f}}, {{1, 2}}, 180.0f},
      {"one other substituent", {{0, 0, 0}, {0, 0, 1.5f}, {1.41f, 0, 2.0f}}, {{1, 2}, {2, 3}}, 180.0f},
      {"two trans substituents", {{0, 0, 0}, {0, 0, 1.5f}, {1.41f, 0, 2.0f}, {-1.41f, 0.02f, 2.0f}},
       {{1, 2}, {2, 3}, {2, 4}}, 180.0f},
      {"two gauche substituents", {{0, 0, 0}, {0, 0, 1.5f}, {1.41f, 0, 2.0f}, {-0.705f, 1.221f, 2.0f}},
       {{1, 2}, {2, 3}, {2, 4}}, 60.0f},
  };
  for (const Case& c : cases) {
    Group g = MakeGroup(c.positions, c.bonds);
    PlaceMethylH(h_, b_, 1, g.atoms, g.neighbours, 0.96f, cell_, true, status_);
    ASSERT_EQ(status_, 0) << c.what;
    ASSERT_EQ(AtomCount(h_), 3) << c.what;
    const Vec3 p = At(g.atoms(1));
    const Vec3 a = At(g.atoms(2));
    const Vec3 reference = AtomCount(g.atoms) > 2 ? At(g.atoms(3)) : ReferencePoint;
    EXPECT_NEAR(std::fabs(TorsionAngle(At(h_(1)), p, a, reference)), c.firstTorsionToReference, 1.0f) << c.what;
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(AngleDegrees(At(h_(j)), p, a), 109.47f, 0.01f) << c.what;
      EXPECT_NEAR(CartDistance(At(h_(j)), p), 0.96f, 1e-5f) << c.what;
      EXPECT_EQ(b_(j).atom2, AtomCount(g.atoms) + j);
    }
    EXPECT_NEAR(std::fabs(TorsionAngle(At(h_(2)), p, a, At(h_(1)))), 120.0f, 0.01f) << c.what;
    EXPECT_NEAR(std::fabs(TorsionAngle(At(h_(3)), p, a, At(h_(1)))), 120.0f, 0.01f) << c.what;
  }
}

// The model routines read fractional atoms with the cell, give the positions the Cartesian ones
// give, and place only as many hydrogens as their output list has room for.
TEST_F(HydrogenPositionsTest, ModelRoutineFillsOnlyTheRecordsItIsGiven) {
  Group cartesian = MakeGroup({{1, 1, 1}, {1, 1, 2.5f}, {2.41f, 1, 3.0f}}, {{1, 2}, {2, 3}});
  AtomArray fractional;
  CopyAtomsTransformed(cartesian.atoms, fractional, cell_.CellGetFractMatrix());
  PlaceMethylH(h_, b_, 1, cartesian.atoms, cartesian.neighbours, 0.96f, cell_, true, status_);
  ASSERT_EQ(status_, 0);
  AtomArray one(1);
  BondList oneBond(1);
  int status = -1;
  PlaceMethylHInModel(one, oneBond, 1, fractional, cartesian.neighbours, 0.96f, cell_, false, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(AtomCount(one), 1);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(one(1).xyz[c], h_(1).xyz[c], 1e-4f);
  EXPECT_EQ(oneBond(1), (BOND_TYPE{1, 4, 0.96f, 0.3f, 0}));
  EXPECT_EQ(BondCount(oneBond), 1);
}

TEST_F(HydrogenPositionsTest, WrongNeighbourCountPlacesNothing) {
  Group g = MakeGroup({{0, 0, 0}, {1.5f, 0, 0}, {0, 1.5f, 0}}, {{1, 2}, {1, 3}});
  for (HydrogenPlacer* place : {&PlaceMethylH, &PlaceAcetylenicH, &PlaceMethineH}) {
    place(h_, b_, 1, g.atoms, g.neighbours, 0.93f, cell_, true, status_);
    EXPECT_EQ(status_, 1);
    for (int j = 1; j <= AtomCount(h_); ++j) {
      EXPECT_EQ(h_(j), ATOM_TYPE{});
      EXPECT_EQ(b_(j), BOND_TYPE{});
    }
  }
}

}  // namespace
}  // namespace ket
