#include "core/model/molecules/ring_completion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/bond_pairs.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::TestAtom;

constexpr std::array<float, 6> kCube = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
constexpr float kSide = 1.39f;
constexpr Vec3 kCentre = {5.0f, 5.0f, 5.0f};

// Vertex k (1..6) of a regular hexagon of side 1.39 A about (5, 5, 5) A in the plane z = 5 A,
// in Angstrom; vertices k and k + 1 are neighbours.
Vec3 Vertex(int k, float side = kSide) {
  const double t = (k - 1) * std::acos(-1.0) / 3.0;
  return {5.0f + side * static_cast<float>(std::cos(t)), 5.0f + side * static_cast<float>(std::sin(t)), 5.0f};
}

// Atoms of the cube at the given Cartesian positions (fractional = Cartesian / 10).
AtomArray AtomsAt(const std::vector<Vec3>& positions, const std::vector<std::string>& symbols) {
  AtomArray atoms(static_cast<int>(positions.size()));
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vec3& p = positions[i];
    atoms(static_cast<int>(i) + 1) =
        TestAtom(symbols[i], p[0] / 10.0f, p[1] / 10.0f, p[2] / 10.0f, symbols[i] + std::to_string(i + 1));
  }
  return atoms;
}

bool SameAtoms(const AtomArray& a, const AtomArray& b) {
  if (AtomCount(a) != AtomCount(b)) return false;
  for (int i = 1; i <= AtomCount(a); ++i) {
    if (!(a(i) == b(i))) return false;
  }
  return true;
}

Vec3 Cartesian(const ATOM_TYPE& atom) { return {10.0f * atom.xyz[0], 10.0f * atom.xyz[1], 10.0f * atom.xyz[2]}; }

// The hexagon vertex an atom stands on, 0 when none is within 0.01 A.
int VertexOf(const ATOM_TYPE& atom) {
  for (int k = 1; k <= 6; ++k) {
    if (CartDistance(Cartesian(atom), Vertex(k)) < 0.01f) return k;
  }
  return 0;
}

class RingEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetTestSpecies();
    SetCurrentCell(kCube);
  }
};

// The vertices picked, in picking order, and the vertices the new atoms must take.
struct Completion {
  const char* pattern;
  std::vector<int> picked;
  std::vector<int> added;
};

TEST_F(RingEditTest, PickedHexagonAtomsAreCompletedToTheRing) {
  const std::vector<Completion> cases = {
      {"five in any order", {3, 1, 5, 2, 4}, {6}},
      {"four: two pairs", {1, 2, 4, 5}, {6, 3}},
      {"four: chain of three and a lone atom", {1, 2, 3, 5}, {6, 4}},
      {"four: chain of four", {1, 2, 3, 4}, {6, 5}},
      {"three: chain", {1, 2, 3}, {6, 5, 4}},
      {"three: a pair and a lone atom", {1, 2, 4}, {6, 3, 5}},
  };
  for (const Completion& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::vector<Vec3> positions;
    for (int k : c.picked) positions.push_back(Vertex(k));
    AtomArray atoms = AtomsAt(positions, std::vector<std::string>(c.picked.size(), "C"));
    atoms(1).spcode = test::TestSpeciesCode("N");
    atoms(1).label = "N1";
    atoms(1).label.resize(kAtomLabelLength, ' ');
    std::vector<int> picked(c.picked.size());
    for (std::size_t i = 0; i < picked.size(); ++i) picked[i] = static_cast<int>(i) + 1;
    BondList bonds;
    CompleteSixMemberedRing(atoms, picked, kSide, &bonds);
    const int n = static_cast<int>(c.picked.size());
    ASSERT_EQ(AtomCount(atoms), n + static_cast<int>(c.added.size()));
    std::vector<int> added;
    std::set<std::string> labels;
    for (int i = 1; i <= AtomCount(atoms); ++i) labels.insert(TrimmedText(atoms(i).label));
    EXPECT_EQ(static_cast<int>(labels.size()), AtomCount(atoms));
    for (int i = n + 1; i <= AtomCount(atoms); ++i) added.push_back(VertexOf(atoms(i)));
    EXPECT_EQ(added, c.added);
    // Every new atom is bonded to its ring neighbours, once each.
    std::set<std::array<int, 2>> pairs;
    for (const auto& p : test::PairsOf(bonds)) pairs.insert({std::min(p[0], p[1]), std::max(p[0], p[1])});
    EXPECT_EQ(pairs.size(), static_cast<std::size_t>(BondCount(bonds)));
    for (int i = n + 1; i <= AtomCount(atoms); ++i) {
      int ringBonds = 0;
      for (const auto& p : pairs) ringBonds += (p[0] == i || p[1] == i) ? 1 : 0;
      EXPECT_EQ(ringBonds, 2) << i;
    }
  }
}

// A new atom copies the record of the ring atom it grows from and takes a fresh label.
TEST_F(RingEditTest, NewAtomsCopyTheirReferenceAtom) {
  AtomArray atoms = AtomsAt({Vertex(1), Vertex(2), Vertex(3)}, {"N", "C", "C"});
  atoms(1).biso = 3.5f;
  const std::array<int, 3> picked = {1, 2, 3};
  CompleteSixMemberedRing(atoms, picked, kSide);
  ASSERT_EQ(AtomCount(atoms), 6);
  for (int i = 4; i <= 6; ++i) {
    EXPECT_EQ(atoms(i).spcode, atoms(1).spcode);
    EXPECT_EQ(atoms(i).biso, 3.5f);
    EXPECT_EQ(TrimmedText(atoms(i).label).substr(0, 1), "N");
    EXPECT_NE(atoms(i).label, atoms(1).label);
  }
}

// Three unbonded atoms are closed with right angles: each new atom at the bond length from the
// atom it is built on, at 90 degrees to the second.
TEST_F(RingEditTest, ThreeUnbondedAtomsGrowAtRightAngles) {
  AtomArray atoms = AtomsAt({Vertex(1), Vertex(3), Vertex(5)}, {"C", "C", "C"});
  const std::array<int, 3> picked = {1, 2, 3};
  CompleteSixMemberedRing(atoms, picked, kSide);
  ASSERT_EQ(AtomCount(atoms), 6);
  const std::array<std::array<int, 2>, 3> builtOn = {{{1, 2}, {1, 3}, {2, 1}}};
  for (int i = 0; i < 3; ++i) {
    const Vec3 x = Cartesian(atoms(4 + i));
    const Vec3 a = Cartesian(atoms(builtOn[static_cast<std::size_t>(i)][0]));
    const Vec3 b = Cartesian(atoms(builtOn[static_cast<std::size_t>(i)][1]));
    EXPECT_NEAR(CartDistance(x, a), kSide, 1e-4f);
    EXPECT_NEAR(CartAngle(x, a, b), std::acos(0.0f), 1e-4f);
  }
}

// Patterns that fit no ring add nothing: a triangle of bonds, four atoms with one bond, and
// two or six picked atoms.
TEST_F(RingEditTest, PatternsWithoutARingAddNothing) {
  const Vec3 far1 = {8.0f, 8.0f, 8.0f};
  const Vec3 far2 = {2.0f, 8.0f, 2.0f};
  const std::vector<std::vector<Vec3>> cases = {
      {{5.0f, 5.0f, 5.0f}, {6.5f, 5.0f, 5.0f}, {5.75f, 6.299f, 5.0f}},
      {Vertex(1), Vertex(2), far1, far2},
      {Vertex(1), Vertex(2)},
      {Vertex(1), Vertex(2), Vertex(3), Vertex(4), Vertex(5), Vertex(6)},
  };
  for (const auto& positions : cases) {
    AtomArray atoms = AtomsAt(positions, std::vector<std::string>(positions.size(), "C"));
    const AtomArray before = atoms;
    std::vector<int> picked(positions.size());
    for (std::size_t i = 0; i < picked.size(); ++i) picked[i] = static_cast<int>(i) + 1;
    BondList bonds;
    CompleteSixMemberedRing(atoms, picked, kSide, &bonds);
    EXPECT_TRUE(SameAtoms(atoms, before)) << positions.size();
    EXPECT_EQ(BondCount(bonds), 0);
  }
}

// A puckered benzene ring with one substituent becomes a planar regular hexagon of the given side
// about the centroid, and its bonds are found again once each.
TEST_F(RingEditTest, RegularizedRingIsPlanarAndRegular) {
  std::vector<Vec3> positions;
  for (int k = 1; k <= 6; ++k) {
    Vec3 v = Vertex(k, k % 3 == 0 ? 1.45f : 1.36f);
    v[2] += (k % 2 == 0 ? 0.08f : -0.08f);
    positions.push_back(v);
  }
  positions.push_back({Vertex(1)[0] + 1.5f, 5.0f, 5.0f});
  AtomArray atoms = AtomsAt(positions, {"C", "C", "C", "C", "C", "C", "C"});
  BondList bonds = Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 7}});
  const std::array<int, 6> picked = {4, 1, 6, 2, 5, 3};
  int status = -1;
  RegularizeRing(atoms, picked, kSide, bonds, status);
  EXPECT_EQ(status, 0);
  const std::array<float, 4> plane =
      PlaneFromThreePoints(Cartesian(atoms(1)), Cartesian(atoms(3)), Cartesian(atoms(5)));
  for (int k = 1; k <= 6; ++k) {
    const Vec3 p = Cartesian(atoms(k));
    EXPECT_NEAR(plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3], 0.0f, 1e-4f) << k;
    EXPECT_NEAR(CartDistance(p, Cartesian(atoms(k % 6 + 1))), kSide, 1e-4f) << k;
    EXPECT_NEAR(CartDistance(p, kCentre), kSide, 1e-4f) << k;
  }
  std::set<std::array<int, 2>> pairs;
  for (const auto& p : test::PairsOf(bonds)) pairs.insert({std::min(p[0], p[1]), std::max(p[0], p[1])});
  EXPECT_EQ(pairs, (std::set<std::array<int, 2>>{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {1, 6}, {1, 7}}));
  EXPECT_EQ(BondCount(bonds), 7);
}

// Three atoms become an equilateral triangle about their centroid, also when they lie on a line
// with the middle one on the centroid.
TEST_F(RingEditTest, ThreeAtomsBecomeAnEquilateralTriangle) {
  for (const std::vector<Vec3>& positions :
       {std::vector<Vec3>{{5.0f, 5.0f, 5.0f}, {6.3f, 5.2f, 5.0f}, {5.5f, 6.6f, 5.3f}},
        std::vector<Vec3>{{5.0f, 5.0f, 5.0f}, {6.25f, 5.0f, 5.0f}, {7.5f, 5.0f, 5.0f}}}) {
    AtomArray atoms = AtomsAt(positions, {"C", "C", "C"});
    Vec3 centre = {0.0f, 0.0f, 0.0f};
    for (int i = 1; i <= 3; ++i) {
      for (std::size_t c = 0; c < 3; ++c) centre[c] += Cartesian(atoms(i))[c] / 3.0f;
    }
    const std::array<int, 3> picked = {1, 2, 3};
    BondList bonds;
    int status = -1;
    RegularizeRing(atoms, picked, 1.5f, bonds, status);
    EXPECT_EQ(status, 0);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(CartDistance(Cartesian(atoms(i)), Cartesian(atoms(i % 3 + 1))), 1.5f, 1e-4f);
      EXPECT_NEAR(CartDistance(Cartesian(atoms(i)), centre), 1.5f / std::sqrt(3.0f), 1e-4f);
    }
  }
}

TEST_F(RingEditTest, TwoPickedAtomsAreNotARing) {
  AtomArray atoms = AtomsAt({Vertex(1), Vertex(2)}, {"C", "C"});
  const AtomArray before = atoms;
  BondList bonds;
  int status = 0;
  const std::array<int, 2> picked = {1, 2};
  RegularizeRing(atoms, picked, kSide, bonds, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(SameAtoms(atoms, before));
}

}  // namespace
}  // namespace ket
