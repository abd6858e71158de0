#include "core/model/molecules/fragment_dof.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/molecules/positioned_atoms.hpp"
#include "tests/core/model/molecules/sucrose_published.hpp"

namespace ket {
namespace {

using testing_atoms::AtomsFrom;

std::vector<int> Members(const FRAGMENT_TYPE& f) { return std::vector<int>(f.members.begin(), f.members.end()); }

TEST(AppendFragment, MakesARecordWithEveryTranslationFreeAndTheOrientationFreeForMoreThanOneAtom) {
  struct Case {
    const char* name;
    std::vector<int> members;
    std::array<int, 3> refrot;
  };
  const std::vector<Case> cases = {
      {"two atoms, given out of order", {3, 1}, {1, 1, 1}},
      {"one atom", {2}, {0, 0, 0}},
  };
  const AtomArray atoms = AtomsFrom({{0.1f, 0.2f, 0.3f}, {0.5f, 0.5f, 0.5f}, {0.3f, 0.4f, 0.9f}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FragmentVector fragments;
    AppendFragment(fragments, atoms, c.members);
    ASSERT_EQ(FragmentCount(fragments), 1);
    const FRAGMENT_TYPE& f = fragments(1);
    EXPECT_EQ(Members(f), c.members);
    EXPECT_EQ(f.natoms, static_cast<int>(c.members.size()));
    ASSERT_EQ(AtomCount(f.atoms), f.natoms);
    for (int k = 1; k <= f.natoms; ++k) EXPECT_EQ(f.atoms(k), atoms(c.members[static_cast<std::size_t>(k - 1)]));
    EXPECT_EQ(f.centre, PointCentroid(f.atoms));
    EXPECT_EQ(f.orient, (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(f.refpos, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(f.refrot, c.refrot);
    EXPECT_EQ(f.poslo, (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(f.poshi, (Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(f.rotlo, 0.0f);
    EXPECT_EQ(f.rothi, 1.0f);
  }
}

TEST(AppendFragment, AnEmptyMemberListLeavesTheVectorAlone) {
  const AtomArray atoms = AtomsFrom({{0.1f, 0.2f, 0.3f}});
  FragmentVector fragments;
  AppendFragment(fragments, atoms, std::vector<int>{});
  EXPECT_FALSE(fragments.allocated());
  AppendFragment(fragments, atoms, std::vector<int>{1});
  AppendFragment(fragments, atoms, std::vector<int>{});
  EXPECT_EQ(FragmentCount(fragments), 1);
}

// A molecule (1-2-3) listed after its first bond and two ions (4, 5): the ions come first. The
// pairs read from the neighbour lists give the same fragments as the bonds.
TEST(BuildFragmentsFromBonds, IonsFirstThenMoleculesWithOrWithoutTheBondList) {
  const AtomArray atoms =
      AtomsFrom({{0.1f, 0.1f, 0.1f}, {0.2f, 0.1f, 0.1f}, {0.3f, 0.1f, 0.1f}, {0.6f, 0.6f, 0.6f}, {0.8f, 0.8f, 0.8f}});
  const BondList bonds = Bonds({{2, 3}, {1, 2}});
  NeighbourLists lists;
  BuildNeighbourLists(5, bonds, lists);
  for (const bool given : {true, false}) {
    SCOPED_TRACE(given ? "bonds given" : "pairs from the lists");
    FragmentVector fragments;
    AppendFragment(fragments, atoms, std::vector<int>{5});
    int count = -1;
    BuildFragmentsFromBonds(atoms, given ? &bonds : nullptr, lists, count, fragments);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(FragmentCount(fragments), 4);
    EXPECT_EQ(Members(fragments(1)), (std::vector<int>{5}));
    EXPECT_EQ(Members(fragments(2)), (std::vector<int>{4}));
    EXPECT_EQ(Members(fragments(3)), (std::vector<int>{5}));
    EXPECT_EQ(Members(fragments(4)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fragments(2).refrot, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(fragments(4).refrot, (std::array<int, 3>{1, 1, 1}));
  }
}

// A stand-in for the run's generator: returns lo + v (hi - lo) for the next scripted v and records
// every range it was asked for.
struct ScriptedDraw {
  std::vector<float> values;
  std::vector<std::pair<float, float>> ranges;
  RangeDraw Draw() {
    return [this](float lo, float hi) {
      const float v = ranges.size() < values.size() ? values[ranges.size()] : 0.5f;
      ranges.emplace_back(lo, hi);
      return lo + v * (hi - lo);
    };
  }
};

using Ranges = std::vector<std::pair<float, float>>;

// A monoclinic cell, so that Cartesian and fractional geometry differ, with the atom matrices set
// for it as the annealing's set-up sets them.
class RandomizeFragmentModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cell_ = BuildCell(std::array<float, 6>{8.0f, 9.0f, 10.0f, 90.0f, 105.0f, 90.0f});
    SharedMatrixB = cell_.CellGetOrthMatrix();
    SharedMatrixA = cell_.CellGetFractMatrix();
  }
  Vec3 Cart(const ATOM_TYPE& a) const {
    const ATOM_TYPE c = TransformedAtom(a, cell_.CellGetOrthMatrix());
    return {c.xyz[0], c.xyz[1], c.xyz[2]};
  }
  float Distance(const ATOM_TYPE& a, const ATOM_TYPE& b) const { return CartDistance(Cart(a), Cart(b)); }
  float Dihedral(const AtomArray& atoms, int i, int j, int k, int l) const {
    return TorsionAngle(Cart(atoms(i)), Cart(atoms(j)), Cart(atoms(k)), Cart(atoms(l)));
  }
  CELL_TYPE cell_;
};

FRAGMENT_TYPE Fragment(const AtomArray& atoms, std::vector<int> members, std::array<int, 3> refpos,
                       std::array<int, 3> refrot) {
  FragmentVector one;
  AppendFragment(one, atoms, members);
  FRAGMENT_TYPE f = one(1);
  f.refpos = refpos;
  f.refrot = refrot;
  return f;
}

FragmentVector FragmentsOf(std::vector<FRAGMENT_TYPE> list) {
  FragmentVector fragments(static_cast<long>(list.size()));
  for (std::size_t k = 0; k < list.size(); ++k) fragments(static_cast<long>(k) + 1) = std::move(list[k]);
  return fragments;
}

const RotationVector kNoTorsions;

// Fragment 1 is fixed; fragment 2 may only move; fragment 3 (a lone atom) is fixed but lies
// outside the cell. Only fragment 2 draws, three numbers within its bounds; its centroid lands on
// the drawn point without turning, and then every fragment, fragment 3 too, is in the cell.
TEST_F(RandomizeFragmentModelTest, DrawsOnlyForFreeFragmentsAndBringsEveryFragmentIntoTheCell) {
  AtomArray atoms = AtomsFrom({{0.2f, 0.2f, 0.2f},
                               {0.3f, 0.2f, 0.2f},
                               {0.6f, 0.5f, 0.4f},
                               {0.7f, 0.6f, 0.4f},
                               {0.6f, 0.7f, 0.5f},
                               {1.3f, -0.4f, 0.5f}});
  const AtomArray before = atoms;
  FragmentVector fragments =
      FragmentsOf({Fragment(atoms, {1, 2}, {0, 0, 0}, {0, 0, 0}), Fragment(atoms, {3, 4, 5}, {1, 0, 0}, {0, 0, 0}),
                   Fragment(atoms, {6}, {0, 0, 0}, {0, 0, 0})});
  fragments(2).poslo = {0.1f, 0.2f, 0.3f};
  fragments(2).poshi = {0.5f, 0.6f, 0.7f};
  const FragmentVector given = fragments;
  ScriptedDraw script{{0.25f, 0.5f, 0.75f}, {}};
  RandomizeFragmentModel(atoms, Bonds({{1, 2}, {3, 4}, {4, 5}}), cell_, &fragments, &kNoTorsions, script.Draw());

  EXPECT_EQ(script.ranges, (Ranges{{0.1f, 0.5f}, {0.2f, 0.6f}, {0.3f, 0.7f}}));
  EXPECT_EQ(atoms(1), before(1));
  EXPECT_EQ(atoms(2), before(2));
  const Vec3 c = PointCentroid(AtomsFrom({{atoms(3).xyz[0], atoms(3).xyz[1], atoms(3).xyz[2]},
                                          {atoms(4).xyz[0], atoms(4).xyz[1], atoms(4).xyz[2]},
                                          {atoms(5).xyz[0], atoms(5).xyz[1], atoms(5).xyz[2]}}));
  EXPECT_NEAR(c[0], 0.2f, 1e-6f);
  EXPECT_NEAR(c[1], 0.4f, 1e-6f);
  EXPECT_NEAR(c[2], 0.6f, 1e-6f);
  for (int i = 3; i <= 5; ++i) {
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(atoms(i).xyz[k] - atoms(3).xyz[k], before(i).xyz[k] - before(3).xyz[k], 1e-6f);
    }
  }
  EXPECT_NEAR(atoms(6).xyz[0], 0.3f, 1e-5f);
  EXPECT_NEAR(atoms(6).xyz[1], 0.6f, 1e-5f);
  EXPECT_EQ(atoms(6).xyz[2], 0.5f);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(fragments(k).centre, given(k).centre);
    for (int u = 1; u <= AtomCount(given(k).atoms); ++u) EXPECT_EQ(fragments(k).atoms(u), given(k).atoms(u));
  }
}

// A free orientation draws three numbers in [0, 1) after the position; the fragment keeps its shape.
TEST_F(RandomizeFragmentModelTest, AFreeOrientationDrawsAfterThePositionAndKeepsTheShape) {
  AtomArray atoms = AtomsFrom({{0.6f, 0.5f, 0.4f}, {0.75f, 0.6f, 0.4f}, {0.6f, 0.7f, 0.55f}});
  const AtomArray before = atoms;
  FragmentVector fragments = FragmentsOf({Fragment(atoms, {1, 2, 3}, {1, 1, 1}, {0, 0, 1})});
  ScriptedDraw script{{0.5f, 0.5f, 0.5f, 0.3f, 0.6f, 0.9f}, {}};
  RandomizeFragmentModel(atoms, Bonds({{1, 2}, {1, 3}}), cell_, &fragments, &kNoTorsions, script.Draw());
  EXPECT_EQ(script.ranges,
            (Ranges{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}}));
  EXPECT_NEAR(Distance(atoms(1), atoms(2)), Distance(before(1), before(2)), 1e-4f);
  EXPECT_NEAR(Distance(atoms(1), atoms(3)), Distance(before(1), before(3)), 1e-4f);
  EXPECT_NEAR(Distance(atoms(2), atoms(3)), Distance(before(2), before(3)), 1e-4f);
  EXPECT_GT(std::fabs(atoms(2).xyz[0] - atoms(1).xyz[0] - (before(2).xyz[0] - before(1).xyz[0])), 1e-3f)
      << "the fragment turned";
}

// Chains 1-2-3-4: a zig-zag has one rotatable bond (2-3, the side of atom 3 turns on equal
// sizes), a chain straight through 2-3-4 has none. Found torsions draw one angle each in
// [-pi, pi) and turn atom 4 alone; fixed fragments draw nothing.
TEST_F(RandomizeFragmentModelTest, FindsTheRotatableBondsWhenNoTorsionsAreGiven) {
  struct Case {
    const char* name;
    std::vector<Vec3> cartesian;
    Ranges ranges;
  };
  const std::vector<Case> cases = {
      {"zig-zag", {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, {1.5f, 1.0f, 0.5f}}, {{-0.5f, 0.5f}}},
      {"straight through 2-3-4", {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AtomArray atoms(4);
    for (int i = 1; i <= 4; ++i) {
      ATOM_TYPE a;
      for (std::size_t k = 0; k < 3; ++k) a.xyz[k] = c.cartesian[static_cast<std::size_t>(i - 1)][k];
      atoms(i) = TransformedAtom(a, cell_.CellGetFractMatrix());
    }
    for (ATOM_TYPE& a : atoms) {
      for (float& x : a.xyz) x += 0.3f;
    }
    const AtomArray before = atoms;
    FragmentVector fixed = FragmentsOf({Fragment(atoms, {1, 2, 3, 4}, {0, 0, 0}, {0, 0, 0})});
    ScriptedDraw script{{0.75f}, {}};
    RandomizeFragmentModel(atoms, Bonds({{1, 2}, {2, 3}, {3, 4}}), cell_, &fixed, nullptr, script.Draw());
    EXPECT_EQ(script.ranges, c.ranges);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(atoms(i), before(i)) << "atom " << i;
    if (c.ranges.empty()) {
      EXPECT_EQ(atoms(4), before(4));
      continue;
    }
    // A draw of 0.75 turns by 0.25 of a full turn.
    const float turned = Dihedral(atoms, 1, 2, 3, 4) - Dihedral(before, 1, 2, 3, 4);
    EXPECT_NEAR(std::fabs(NormaliseAngle(turned)), 90.0f, 1e-2f);
    EXPECT_NEAR(Distance(atoms(3), atoms(4)), Distance(before(3), before(4)), 1e-4f);
  }
}

// Given torsions: a fixed one draws nothing and leaves its atoms; a refined one turns only its
// moved atoms, by 2 pi times the draw from [-0.5, 0.5).
TEST_F(RandomizeFragmentModelTest, GivenTorsionsTurnOnlyWhenRefined) {
  AtomArray cart =
      AtomsFrom({{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, {1.5f, 1.0f, 0.0f}, {2.5f, 1.0f, 0.5f}});
  AtomArray atoms = cart;
  for (int i = 1; i <= 5; ++i) {
    atoms(i) = TransformedAtom(cart(i), cell_.CellGetFractMatrix());
    for (float& x : atoms(i).xyz) x += 0.25f;
  }
  const BondList bonds = Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  NeighbourLists lists;
  BuildNeighbourLists(5, bonds, lists);
  RotationVector torsions;
  int count = 0;
  Array<int> moved(2);
  moved(1) = 5;
  moved(2) = 4;
  AddTorsionRotation(lists, count, torsions, {2, 3}, moved, atoms);
  FragmentVector fixed = FragmentsOf({Fragment(atoms, {1, 2, 3, 4, 5}, {0, 0, 0}, {0, 0, 0})});
  for (const int refine : {0, 1}) {
    SCOPED_TRACE(refine);
    torsions(1).refine = refine;
    AtomArray work = atoms;
    ScriptedDraw script{{0.25f}, {}};
    RandomizeFragmentModel(work, bonds, cell_, &fixed, &torsions, script.Draw());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(work(i), atoms(i)) << "atom " << i;
    if (refine == 0) {
      EXPECT_TRUE(script.ranges.empty());
      EXPECT_EQ(work(4), atoms(4));
      EXPECT_EQ(work(5), atoms(5));
      continue;
    }
    EXPECT_EQ(script.ranges, (Ranges{{-0.5f, 0.5f}}));
    // A draw of 0.25 is -pi/2 about the line 2 -> 3: atom 4 turns from cis (0 degrees) to +90.
    EXPECT_NEAR(Dihedral(atoms, 1, 2, 3, 4), 0.0f, 1e-2f);
    EXPECT_NEAR(Dihedral(work, 1, 2, 3, 4), 90.0f, 1e-2f);
    EXPECT_NEAR(Dihedral(work, 2, 3, 4, 5), Dihedral(atoms, 2, 3, 4, 5), 1e-2f);
  }
}

// Without fragments and torsions the model's own groups are found and all are free: two lone
// atoms draw six numbers (no orientation for one atom), in atom order.
TEST_F(RandomizeFragmentModelTest, WithoutFragmentsEveryGroupIsFree) {
  AtomArray atoms = AtomsFrom({{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}});
  ScriptedDraw script{{0.1f, 0.2f, 0.3f, 0.7f, 0.8f, 0.9f}, {}};
  RandomizeFragmentModel(atoms, BondList{}, cell_, nullptr, nullptr, script.Draw());
  EXPECT_EQ(script.ranges,
            (Ranges{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}}));
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(atoms(1).xyz[k], 0.1f * static_cast<float>(k + 1), 1e-6f);
    EXPECT_NEAR(atoms(2).xyz[k], 0.7f + 0.1f * static_cast<float>(k), 1e-6f);
  }
}

// The published sucrose model drawn afresh from the run's generator: one molecule, so three draws
// for its centre, three for its orientation and one per rotatable bond. Rigid moves and torsions
// keep every bond length, the centroid lands in the cell, and the conformation changes.
TEST(RandomizeFragmentModel, KeepsTheBondLengthsOfSucrose) {
  const test::SucroseForTorsions sucrose = test::ReadSucroseForTorsions();
  SharedMatrixA = sucrose.cell.CellGetFractMatrix();
  const Matrix33 g = sucrose.cell.CellGetMetricTensor();
  NeighbourLists lists;
  BuildNeighbourLists(AtomCount(sucrose.atoms), sucrose.bonds, lists);
  RotationVector rotatable;
  int nrot = 0;
  FindRotatableBonds(sucrose.atoms, lists, sucrose.bonds, sucrose.cell, nrot, rotatable);
  ASSERT_GT(nrot, 0);

  InitRandomSeed(4711);
  int draws = 0;
  AtomArray atoms = sucrose.atoms;
  RandomizeFragmentModel(atoms, sucrose.bonds, sucrose.cell, nullptr, nullptr, [&](float lo, float hi) {
    ++draws;
    return RandomInRange(lo, hi);
  });
  EXPECT_EQ(draws, 6 + nrot);
  for (const BOND_TYPE& b : sucrose.bonds) {
    EXPECT_NEAR(FracDistance(atoms(b.atom1).xyz, atoms(b.atom2).xyz, g),
                FracDistance(sucrose.atoms(b.atom1).xyz, sucrose.atoms(b.atom2).xyz, g), 1e-3f)
        << TrimmedText(sucrose.labels[static_cast<std::size_t>(b.atom1 - 1)]) << "-"
        << TrimmedText(sucrose.labels[static_cast<std::size_t>(b.atom2 - 1)]);
  }
  const Vec3 c = PointCentroid(atoms);
  for (const float x : c) {
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1.0f);
  }
  const ROTATION_TYPE& first = rotatable(1);
  const AtomArray& before = sucrose.atoms;
  EXPECT_GT(std::fabs(NormaliseAngle(TorsionAngleOfRotation(first, atoms) - TorsionAngleOfRotation(first, before))),
            1e-2f);
}

}  // namespace
}  // namespace ket
