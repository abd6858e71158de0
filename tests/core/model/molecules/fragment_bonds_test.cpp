#include "core/model/molecules/fragment_bonds.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/base/services/run_values.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/geometry.hpp"
#include "core/model/molecules/fragment_dof.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/bond_list_values.hpp"

namespace ket {
namespace {

using testing_species::AtomOf;
using testing_species::SetSpecies;

constexpr int kCarbon = 1;  // species number
constexpr int kNoSpecies = 0;

using Pairs = std::vector<std::array<int, 2>>;

Pairs PairsOf(const BondList& bonds) {
  std::vector<std::array<int, 2>> pairs;
  for (const BOND_TYPE& b : bonds) pairs.push_back({b.atom1, b.atom2});
  return pairs;
}

// Carbon atoms in a 10 A cubic cell, positions given in Angstrom about the cell centre.
class InterFragmentBonds : public ::testing::Test {
 protected:
  void SetUp() override {
    SharedMatrixB = BuildCell(std::array<float, 6>{10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f}).CellGetOrthMatrix();
    FillBondLengthTable();
    SetSpecies({{"C", 6}});
    single_ = NominalBondLength(1, 6, 6);
  }
  static AtomArray Atoms(const std::vector<Vec3>& angstrom, int species = kCarbon) {
    AtomArray atoms(static_cast<long>(angstrom.size()));
    for (std::size_t i = 0; i < angstrom.size(); ++i) {
      ATOM_TYPE a = AtomOf(species);
      for (std::size_t k = 0; k < 3; ++k) a.xyz[k] = angstrom[i][k] / 10.0f + 0.5f;
      atoms(static_cast<long>(i) + 1) = a;
    }
    return atoms;
  }
  // A point at distance d from the origin, at angle degrees from the x axis in the xy plane.
  static Vec3 At(float d, float degrees) {
    const float t = degrees * kDegreesToRadians;
    return {d * std::cos(t), d * std::sin(t), 0.0f};
  }
  static FragmentVector Fragments(const AtomArray& atoms, const std::vector<std::vector<int>>& groups) {
    FragmentVector fragments;
    for (const std::vector<int>& g : groups) AppendFragment(fragments, atoms, g);
    return fragments;
  }
  float single_ = 0.0f;
};

TEST_F(InterFragmentBonds, OneFragmentLeavesTheListAsItWas) {
  const AtomArray atoms = Atoms({{0.0f, 0.0f, 0.0f}, {single_, 0.0f, 0.0f}});
  BondList bonds = Bonds({{1, 2}});
  bonds(1).distance = 9.0f;
  const BondList before = bonds;
  BuildInterFragmentBonds(Fragments(atoms, {{1, 2}}), atoms, bonds);
  ASSERT_EQ(BondCount(bonds), 1);
  EXPECT_EQ(bonds(1), before(1));
}

// Atoms 1 and 2 are in different fragments at the single-bond length; the pair is a bond unless
// an atom has no species or the distance is off by more than 0.3 A.
TEST_F(InterFragmentBonds, BondsAPairWithinTheToleranceOfTheNominalLength) {
  struct Case {
    const char* name;
    float offset;
    int species;
    bool bonded;
  };
  const std::vector<Case> cases = {
      {"at the nominal length", 0.0f, kCarbon, true},
      {"0.29 A longer", 0.29f, kCarbon, true},
      {"0.31 A longer", 0.31f, kCarbon, false},
      {"no species", 0.0f, kNoSpecies, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float d = single_ + c.offset;
    const AtomArray atoms = Atoms({{0.0f, 0.0f, 0.0f}, {d, 0.0f, 0.0f}}, c.species);
    BondList bonds;
    BuildInterFragmentBonds(Fragments(atoms, {{1}, {2}}), atoms, bonds);
    if (!c.bonded) {
      EXPECT_EQ(BondCount(bonds), 0);
      continue;
    }
    ASSERT_EQ(BondCount(bonds), 1);
    EXPECT_EQ(bonds(1).atom1, 1);
    EXPECT_EQ(bonds(1).atom2, 2);
    EXPECT_NEAR(bonds(1).distance, d, 1e-5f);
    EXPECT_EQ(bonds(1).sigma, 0.3f);
    EXPECT_EQ(bonds(1).order, 0);
  }
}

// Atom a (1) is bonded to p (2, 3 A away) in its fragment; b (3) sits at bond length from a at an
// angle p-a-b. The bond a-b is made only when that angle exceeds 55 degrees.
TEST_F(InterFragmentBonds, RejectsAPairThatMakesASharpAngleWithAnExistingBond) {
  for (const float angle : {50.0f, 60.0f}) {
    SCOPED_TRACE(angle);
    const AtomArray atoms = Atoms({{0.0f, 0.0f, 0.0f}, At(3.0f, 0.0f), At(single_, angle)});
    BondList bonds = Bonds({{1, 2}});
    BuildInterFragmentBonds(Fragments(atoms, {{1, 2}, {3}}), atoms, bonds);
    EXPECT_EQ(PairsOf(bonds), angle > 55.0f ? (Pairs{{1, 2}, {1, 3}}) : (Pairs{{1, 2}}));
  }
}

// Three lone atoms, 2 and 3 at bond length from 1 at an angle 2-1-3. The pair (1, 3) is tested
// against (1, 2), appended just before it; at 50 degrees it fails, and atoms 2 and 3, close
// enough to bond, do so.
TEST_F(InterFragmentBonds, TestsACandidateAgainstTheBondsAppendedBeforeIt) {
  for (const float angle : {50.0f, 90.0f}) {
    SCOPED_TRACE(angle);
    const AtomArray atoms = Atoms({{0.0f, 0.0f, 0.0f}, At(single_, 0.0f), At(single_, angle)});
    BondList bonds;
    BuildInterFragmentBonds(Fragments(atoms, {{1}, {2}, {3}}), atoms, bonds);
    EXPECT_EQ(PairsOf(bonds), angle > 55.0f ? (Pairs{{1, 2}, {1, 3}}) : (Pairs{{1, 2}, {2, 3}}));
  }
}

// The limit itself fails: an angle must lie strictly above it.
TEST_F(InterFragmentBonds, AnAngleEqualToTheLimitFails) {
  const AtomArray cart = Atoms({{0.0f, 0.0f, 0.0f}, At(1.0f, 0.0f), At(1.0f, 55.0f)});
  const float angle = CartAngle(cart(2).xyz, cart(1).xyz, cart(3).xyz) * kRadiansToDegrees;
  const BondList bonds = Bonds({{2, 1}});
  EXPECT_FALSE(BondAnglesAboveLimit(1, 3, bonds, 1, cart, angle));
  EXPECT_TRUE(BondAnglesAboveLimit(1, 3, bonds, 1, cart, std::nextafter(angle, 0.0f)));
  EXPECT_FALSE(BondAnglesAboveLimit(3, 1, bonds, 1, cart, angle)) << "the angle at the second atom";
  EXPECT_TRUE(BondAnglesAboveLimit(1, 3, bonds, 0, cart, 179.0f)) << "no bond looked at";
}

TEST(FragmentInternalBonds, KeepsTheBondsInsideNumberedByMemberPosition) {
  FRAGMENT_TYPE fragment;
  fragment.members.allocate(3);
  fragment.members(1) = 5;
  fragment.members(2) = 2;
  fragment.members(3) = 9;
  BondList bonds = Bonds({{9, 5}, {2, 7}, {2, 5}, {1, 3}});
  for (int k = 1; k <= 4; ++k) {
    bonds(k).distance = static_cast<float>(k);
    bonds(k).sigma = 0.01f * static_cast<float>(k);
    bonds(k).order = 2;
  }
  BondList inside = Bonds({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
  FragmentInternalBonds(fragment, bonds, inside);
  ASSERT_EQ(BondCount(inside), 2);
  EXPECT_EQ(inside(1), (BOND_TYPE{3, 1, 1.0f, 0.01f, 0}));
  EXPECT_EQ(inside(2), (BOND_TYPE{2, 1, 3.0f, 0.03f, 0}));

  FragmentInternalBonds(fragment, Bonds({{2, 7}}), inside);
  EXPECT_FALSE(inside.allocated()) << "no internal bond";
  inside = Bonds({{1, 2}});
  FragmentInternalBonds(fragment, BondList{}, inside);
  EXPECT_EQ(BondCount(inside), 1) << "an empty list leaves the output alone";
}

}  // namespace
}  // namespace ket
