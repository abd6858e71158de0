#include "core/model/atoms/torsion_list.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/model/crystal_data.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {
namespace {

BondList Bonds(const std::vector<std::pair<int, int>>& pairs) {
  BondList bonds(static_cast<long>(pairs.size()));
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    bonds.flat(k).atom1 = pairs[k].first;
    bonds.flat(k).atom2 = pairs[k].second;
  }
  return bonds;
}

// Staggered ethane, C1-C2 along x; the hydrogens of C1 at azimuths 0, 120, 240 degrees about the
// bond, those of C2 at 60, 180, 300.
AtomArray Ethane() {
  AtomArray atoms(8);
  atoms(2).xyz[0] = 1.54f;
  const float deg = 3.14159265f / 180.0f;
  for (int k = 0; k < 6; ++k) {
    const bool first = k < 3;
    const float phi = (first ? 120.0f * static_cast<float>(k) : 60.0f + 120.0f * static_cast<float>(k - 3)) * deg;
    ATOM_TYPE& h = atoms(3 + k);
    h.xyz[0] = first ? -0.36f : 1.9f;
    h.xyz[1] = 1.03f * std::cos(phi);
    h.xyz[2] = 1.03f * std::sin(phi);
  }
  return atoms;
}

TEST(TorsionListTest, EthaneGivesNineTorsionsAboutTheCarbonBond) {
  const BondList bonds = Bonds({{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}});
  TorsionList torsions;
  BuildTorsionList(bonds, Ethane(), torsions, true);
  ASSERT_EQ(TorsionCount(torsions), 9);
  int k = 0;
  for (int i = 3; i <= 5; ++i) {
    for (int l = 6; l <= 8; ++l) {
      const TORSION_TYPE& t = torsions(++k);
      EXPECT_EQ((std::array<int, 4>{t.atom1, t.atom2, t.atom3, t.atom4}), (std::array<int, 4>{i, 1, 2, l}));
      // Staggered: every H-C-C-H torsion is 60 or 180 degrees in magnitude.
      const float expected = (l - 6 == i - 3 || l - 6 == (i - 3 + 2) % 3) ? 60.0f : 180.0f;
      EXPECT_NEAR(std::fabs(t.angle), expected, 0.01f) << i << " " << l;
    }
  }
  // The same atoms in fractional coordinates of a monoclinic cell give the same torsions.
  const std::array<float, 6> cell = {7.716f, 8.6638f, 10.8118f, 90.0f, 102.982f, 90.0f};
  SetCurrentCell(cell);
  AtomArray fractional = Ethane();
  const Matrix33 f = FractMatrixCz(cell);
  for (ATOM_TYPE& a : fractional) {
    const std::array<float, 3> x = {a.xyz[0], a.xyz[1], a.xyz[2]};
    for (int i = 1; i <= 3; ++i) a.xyz[i - 1] = f(i, 1) * x[0] + f(i, 2) * x[1] + f(i, 3) * x[2];
  }
  TorsionList again;
  BuildTorsionList(bonds, fractional, again);
  ASSERT_EQ(TorsionCount(again), 9);
  for (int j = 1; j <= 9; ++j) EXPECT_NEAR(std::fabs(again(j).angle), std::fabs(torsions(j).angle), 0.05f) << j;
}

TEST(TorsionListTest, ShapesOfTheList) {
  struct Case {
    const char* what;
    int atoms;
    std::vector<std::pair<int, int>> bonds;
    int expected;  // -1: the list is not touched
  };
  // Two atoms joined, each with five further neighbours: 25 torsions from 11 bonds, more than the
  // first 22 entries the list starts with.
  std::vector<std::pair<int, int>> star = {{1, 2}};
  for (int k = 3; k <= 7; ++k) star.emplace_back(1, k);
  for (int k = 8; k <= 12; ++k) star.emplace_back(2, k);
  const std::vector<Case> cases = {
      {"no bonds", 3, {}, -1},
      {"chain of three: no bond with two neighbours on both sides", 3, {{1, 2}, {2, 3}}, 0},
      {"three-membered ring: the outer atoms coincide", 3, {{1, 2}, {2, 3}, {3, 1}}, 3},
      {"branched pair", 12, star, 25},
      {"bond to an atom outside the model", 4, {{1, 2}, {2, 3}, {3, 4}, {3, 9}}, 1},
  };
  for (const Case& c : cases) {
    AtomArray atoms(c.atoms);
    for (int i = 1; i <= c.atoms; ++i) atoms(i).xyz[0] = static_cast<float>(i);
    for (int i = 1; i <= c.atoms; ++i) atoms(i).xyz[1] = static_cast<float>(i * i % 5);
    TorsionList torsions(4);
    torsions(1).atom1 = 77;
    BuildTorsionList(Bonds(c.bonds), atoms, torsions, true);
    if (c.expected < 0) {
      EXPECT_EQ(TorsionCount(torsions), 4) << c.what;
      EXPECT_EQ(torsions(1).atom1, 77) << c.what;
    } else {
      EXPECT_EQ(TorsionCount(torsions), c.expected) << c.what;
    }
  }
  TorsionList ring;
  BuildTorsionList(Bonds({{1, 2}, {2, 3}, {3, 1}}), AtomArray(3), ring, true);
  EXPECT_EQ((std::array<int, 4>{ring(1).atom1, ring(1).atom2, ring(1).atom3, ring(1).atom4}),
            (std::array<int, 4>{3, 1, 2, 3}));
  EXPECT_EQ(ring(1).angle, 0.0f);
}

}  // namespace
}  // namespace ket
