#include "core/model/bond_search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/listing_capture.hpp"
#include "tests/core/model/published_model.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::TestAtom;

AtomArray Atoms(const std::vector<ATOM_TYPE>& list) {
  AtomArray atoms(static_cast<int>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) atoms(static_cast<int>(i) + 1) = list[i];
  return atoms;
}

std::vector<std::pair<int, int>> Pairs(const BondList& bonds) {
  std::vector<std::pair<int, int>> pairs;
  for (int k = 1; k <= BondCount(bonds); ++k) pairs.emplace_back(bonds(k).atom1, bonds(k).atom2);
  return pairs;
}

// A point at distance r from the origin in the xy plane, at angle degrees from x.
ATOM_TYPE AtAngle(const char* symbol, float r, double degrees, const char* label = "") {
  const double t = degrees * std::acos(-1.0) / 180.0;
  return TestAtom(symbol, r * static_cast<float>(std::cos(t)), r * static_cast<float>(std::sin(t)), 0.0f, label);
}

class BondSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetTestSpecies();
  }
};

// The published models, orthogonalised, with the atoms of the first disorder component: the
// search finds exactly the bonds that the authors list at identity symmetry.
TEST_F(BondSearch, FindsThePublishedBondsOfRealModels) {
  struct Case {
    const char* name;
    std::size_t listed;  // bonds the authors list among these atoms
  };
  for (const auto& [name, listed] : {Case{"sucrose_p21", 46}, Case{"sh2185_p212121", 51}, Case{"phos_p31c", 65},
                                     Case{"alga_p21c", 98}}) {
    SCOPED_TRACE(name);
    const test::PublishedModel model = test::ReadPublishedModel(name);
    ASSERT_GT(model.atoms.size(), 0);
    std::vector<ATOM_TYPE> kept;
    std::set<std::string> labels;
    for (int i = 1; i <= static_cast<int>(model.atoms.size()); ++i) {
      if (model.disorder_groups[static_cast<std::size_t>(i - 1)] > 1) continue;
      ATOM_TYPE atom = model.atoms(i);
      atom.spcode = test::TestSpeciesCode(model.elements[static_cast<std::size_t>(i - 1)]);
      ASSERT_NE(atom.spcode, 0) << model.elements[static_cast<std::size_t>(i - 1)];
      kept.push_back(atom);
      labels.insert(TrimmedText(atom.label));
    }
    std::set<std::pair<std::string, std::string>> expected;
    for (const auto& [a, b] : model.bonds) {
      if (labels.count(a) && labels.count(b)) expected.insert(std::minmax(a, b));
    }
    EXPECT_EQ(expected.size(), listed);
    AtomArray atoms = Atoms(kept);
    TransformAtomCoords(atoms, OrthMatrixCz(model.cell));
    BondList bonds;
    FindBondsByDistance(atoms, bonds);
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& [i, j] : Pairs(bonds)) {
      found.insert(std::minmax(TrimmedText(atoms(i).label), TrimmedText(atoms(j).label)));
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(static_cast<std::size_t>(BondCount(bonds)), found.size());
  }
}

TEST_F(BondSearch, WindowEdgesAreInside) {
  // H-C has a single-bond window only; tolerances move both of its edges.
  const float min1 = BondMinDistance(1, 1, 6);
  const float max1 = BondMaxDistance(1, 1, 6);
  struct Case {
    float lower, upper;
  };
  for (const Case& c : {Case{0.0f, 0.0f}, Case{-0.1f, 0.2f}, Case{0.05f, -0.05f}}) {
    const float low = min1 + c.lower;
    const float high = max1 + c.upper;
    const std::vector<std::pair<float, bool>> distances = {
        {low, true}, {high, true}, {low - 0.001f, false}, {high + 0.001f, false}};
    for (const auto& [d, bonded] : distances) {
      SCOPED_TRACE(d);
      BondList bonds;
      FindBondsByDistance(Atoms({TestAtom("C", 0, 0, 0), TestAtom("H", d, 0, 0)}), bonds, false, c.lower, c.upper);
      EXPECT_EQ(BondCount(bonds), bonded ? 1 : 0);
      if (bonded) {
        EXPECT_EQ(bonds(1), (BOND_TYPE{1, 2, d, 0.3f, 0}));
      }
    }
  }
}

TEST_F(BondSearch, HigherOrderWindowsOnlyBehindASingleBondWindow) {
  // 1.0 A is too short for a C-C single bond but inside the triple-bond window.
  const AtomArray pair = Atoms({TestAtom("C", 0, 0, 0), TestAtom("C", 1.0f, 0, 0)});
  BondList bonds;
  FindBondsByDistance(pair, bonds);
  EXPECT_EQ(BondCount(bonds), 1);
  EXPECT_TRUE(DistanceInBondWindows(6, 8, 1.2f, 0.0f, 0.0f));
  // Without its single-bond window the pair never bonds, although a double-bond window fits.
  BondMinDistance(1, 6, 8) = BondMinDistance(1, 8, 6) = 0.0f;
  BondMaxDistance(1, 6, 8) = BondMaxDistance(1, 8, 6) = 0.0f;
  EXPECT_FALSE(DistanceInBondWindows(6, 8, 1.2f, 0.0f, 0.0f));
  FindBondsByDistance(Atoms({TestAtom("C", 0, 0, 0), TestAtom("O", 1.2f, 0, 0)}), bonds);
  EXPECT_EQ(BondCount(bonds), 0);
  EXPECT_FALSE(bonds.allocated());
}

TEST_F(BondSearch, PeaksAndLoneAtomsMakeNoBonds) {
  BondList bonds(1);
  bonds(1) = BOND_TYPE{7, 8, 1.0f, 0.3f, 2};
  const BondList before = bonds;
  FindBondsByDistance(Atoms({TestAtom("C", 0, 0, 0)}), bonds);
  EXPECT_EQ(Pairs(bonds), Pairs(before));
  FindBondsByDistance(AtomArray(), bonds);
  EXPECT_EQ(Pairs(bonds), Pairs(before));
  // A peak 1.5 A from a carbon: the pair is not tried.
  FindBondsByDistance(Atoms({TestAtom("C", 0, 0, 0), TestAtom("Q", 1.5f, 0, 0)}), bonds);
  EXPECT_FALSE(bonds.allocated());
}

// Four carbons on a tetrahedron of edge 1.5 A: every pair is within bonding distance, six bonds
// from four atoms (the list grows past its first capacity of one slot per atom).
AtomArray Tetrahedron() {
  const float s = 1.5f / std::sqrt(8.0f);
  return Atoms({TestAtom("C", s, s, s), TestAtom("C", s, -s, -s), TestAtom("C", -s, s, -s),
                TestAtom("C", -s, -s, s)});
}

TEST_F(BondSearch, GroupsAndAtomLists) {
  const AtomArray atoms = Tetrahedron();
  using PairList = std::vector<std::pair<int, int>>;
  BondList bonds;
  FindBondsByDistance(atoms, bonds);
  EXPECT_EQ(Pairs(bonds), (PairList{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));

  Array<int> groups(4);
  groups(1) = 1;
  groups(2) = 1;
  groups(3) = 2;
  groups(4) = 0;
  FindBondsByDistance(atoms, bonds, false, 0.0f, 0.0f, kNarrowBondAngle, 0, &groups, 2);
  EXPECT_EQ(Pairs(bonds), (PairList{{1, 2}, {1, 4}, {2, 4}, {3, 4}}));

  // As a list of atoms: 3 meets every other atom, then 1 the atoms not yet listed.
  Array<int> list(2);
  list(1) = 3;
  list(2) = 1;
  for (std::optional<int> mode : {std::optional<int>(), std::optional<int>(1)}) {
    FindBondsByDistance(atoms, bonds, false, 0.0f, 0.0f, kNarrowBondAngle, 0, &list, mode);
    EXPECT_EQ(Pairs(bonds), (PairList{{3, 1}, {3, 2}, {3, 4}, {1, 2}, {1, 4}}));
  }
}

// Two narrow angles in a triangle share the bond C1-C2: it goes, once; the other bonds stay.
TEST_F(BondSearch, SharedSideOfTwoNarrowAnglesGoesOnce) {
  const float side = 1.1f;
  const float base = 2.0f * side * std::sin(50.0f * 3.14159265f / 180.0f);
  const AtomArray atoms = Atoms({TestAtom("C", 0, 0, 0, "C1"), TestAtom("C", base, 0, 0, "C2"),
                                 AtAngle("C", side, 40.0, "C3")});
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    test::ListingCapture listing;
    BondList bonds;
    FindBondsByDistance(atoms, bonds, true, 0.0f, 0.0f, kNarrowBondAngle, level);
    EXPECT_EQ(Pairs(bonds), (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
    EXPECT_EQ(listing.Text(), level == 0 ? ""
                                         : "\n  Bond C2-C1 was deleted because the angle C2-C1-C3 is 40.00\n");
  }
}

TEST_F(BondSearch, DeletionLineNamesTheBondAndTheAngle) {
  const AtomArray atoms = Atoms({TestAtom("C", 0, 0, 0, "C12"), AtAngle("H", 0.96f, 41.37, "H12A"),
                                 TestAtom("C", 1.52f, 0, 0, "C13")});
  BondList bonds(2);
  bonds(1) = BOND_TYPE{1, 2, 0.96f, 0.3f, 0};
  bonds(2) = BOND_TYPE{1, 3, 1.52f, 0.3f, 0};
  test::ListingCapture listing;
  DeleteNarrowAngleBonds(atoms, bonds, kNarrowBondAngle, 1);
  // Equal bond counts at H12A and C13: the C-H bond is farther from its tabulated length.
  EXPECT_EQ(Pairs(bonds), (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(listing.Text(), "\n  Bond C12-H12A was deleted because the angle H12A-C12-C13 is 41.37\n");
}

TEST_F(BondSearch, NarrowAngleLosesTheBondToTheLessBondedAtom) {
  // C1 at the origin sees C2 and C3 at 45 degrees; one of them carries a further bond to C4, at a
  // wide angle.
  const std::vector<ATOM_TYPE> list = {TestAtom("C", 0, 0, 0), TestAtom("C", 1.5f, 0, 0), AtAngle("C", 1.5f, 45.0),
                                       AtAngle("C", 3.0f, 45.0)};
  using PairList = std::vector<std::pair<int, int>>;
  struct Case {
    PairList bonds;
    PairList kept;
  };
  const std::vector<Case> cases = {
      {{{1, 2}, {1, 3}, {3, 4}}, {{1, 3}, {3, 4}}},  // C3 has more bonds: C1-C2 goes
      {{{1, 2}, {1, 3}, {2, 4}}, {{1, 2}, {2, 4}}},  // C2 has more bonds: C1-C3 goes
  };
  const AtomArray atoms = Atoms(list);
  for (const Case& c : cases) {
    BondList bonds(static_cast<int>(c.bonds.size()));
    for (std::size_t k = 0; k < c.bonds.size(); ++k) {
      bonds(static_cast<int>(k) + 1) = BOND_TYPE{c.bonds[k].first, c.bonds[k].second, 1.5f, 0.3f, 0};
    }
    DeleteNarrowAngleBonds(atoms, bonds, kNarrowBondAngle);
    EXPECT_EQ(Pairs(bonds), c.kept);
  }
}

TEST_F(BondSearch, NarrowAnglesAtAMetalAreSparedAboveThirtyDegrees) {
  // Fe with two O at 2.0 A. At 40 degrees the O-O pair is bonded too; the angle at Fe is spared.
  // At 25 degrees the O atoms are too close to bond and the angle costs one Fe-O bond.
  struct Case {
    double angle;
    int bonds_left;
  };
  for (const Case& c : {Case{40.0, 3}, Case{25.0, 1}}) {
    SCOPED_TRACE(c.angle);
    const AtomArray atoms = Atoms({TestAtom("Fe", 0, 0, 0), AtAngle("O", 2.0f, 0.0), AtAngle("O", 2.0f, c.angle)});
    BondList bonds;
    FindBondsByDistance(atoms, bonds, true);
    EXPECT_EQ(BondCount(bonds), c.bonds_left);
  }
}

TEST_F(BondSearch, BadCoordinationAnglesByCoordinationNumber) {
  auto star = [](const std::vector<double>& degrees) {
    std::vector<ATOM_TYPE> list = {TestAtom("Fe", 0, 0, 0)};
    for (double d : degrees) list.push_back(AtAngle("O", 2.0f, d));
    return Atoms(list);
  };
  const float t = 1.0f / std::sqrt(3.0f);
  const AtomArray tetrahedral = Atoms({TestAtom("C", 0, 0, 0), TestAtom("C", t, t, t), TestAtom("C", t, -t, -t),
                                       TestAtom("C", -t, t, -t), TestAtom("C", -t, -t, t)});
  const AtomArray octahedral = Atoms({TestAtom("Fe", 0, 0, 0), TestAtom("O", 2, 0, 0), TestAtom("O", -2, 0, 0),
                                      TestAtom("O", 0, 2, 0), TestAtom("O", 0, -2, 0), TestAtom("O", 0, 0, 2),
                                      TestAtom("O", 0, 0, -2)});
  struct Case {
    const char* what;
    AtomArray atoms;
    int expected;
  };
  const std::vector<Case> cases = {
      {"one neighbour", star({0}), 0},
      {"two at 54.9", star({0, 54.9}), 1},
      {"two at 180", star({0, 180}), 0},
      {"three at 120", star({0, 120, 240}), 0},
      {"three at 141, 109, 110", star({0, 141, 250}), 1},
      {"four tetrahedral", tetrahedral, 0},
      {"four in a square", star({0, 90, 180, 270}), 2},  // the two 180-degree angles
      {"six, octahedral: no upper limit", octahedral, 0},
      {"six with three gaps of 50 degrees", star({0, 50, 120, 190, 260, 310}), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> neighbours;
    for (int i = 2; i <= static_cast<int>(c.atoms.size()); ++i) neighbours.push_back(i);
    int count = -1;
    CountBadCoordinationAngles(1, neighbours, c.atoms, count);
    EXPECT_EQ(count, c.expected);
  }
}

}  // namespace
}  // namespace ket
