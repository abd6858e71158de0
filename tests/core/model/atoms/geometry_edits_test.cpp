#include "core/model/atoms/geometry_edits.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/bonds/rings.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/model/sucrose_model.hpp"

namespace ket {
namespace {

// Atom numbers of the sucrose fragment.
constexpr int O1 = 1, C1 = 2, H1 = 3, O2 = 4, C2 = 5, C3 = 6, O4 = 7, C4 = 8, C5 = 9, C6 = 11;

constexpr float kDegrees = 57.295776f;

// Torsion p1-p2-p3-p4 (Cartesian) in double precision through atan2, which keeps its precision
// near 180 degrees where the single-precision arc cosine does not.
double TorsionOf(const ATOM_TYPE& p1, const ATOM_TYPE& p2, const ATOM_TYPE& p3, const ATOM_TYPE& p4) {
  const auto diff = [](const ATOM_TYPE& u, const ATOM_TYPE& v) {
    return std::array<double, 3>{v.xyz[0] - static_cast<double>(u.xyz[0]), v.xyz[1] - static_cast<double>(u.xyz[1]),
                                 v.xyz[2] - static_cast<double>(u.xyz[2])};
  };
  const auto cross = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
    return std::array<double, 3>{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  };
  const auto dot = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  };
  const auto b1 = diff(p1, p2), b2 = diff(p2, p3), b3 = diff(p3, p4);
  const auto n1 = cross(b1, b2), n2 = cross(b2, b3);
  const double y = dot(cross(n1, n2), b2) / std::sqrt(dot(b2, b2));
  return std::atan2(y, dot(n1, n2)) * 180.0 / std::acos(-1.0);
}

class GeometryEdits : public test::SucroseModel {
 protected:
  void SetUp() override {
    test::SucroseModel::SetUp();
    cell = BuildCell(test::kSucroseCell);
    g = cell.CellGetMetricTensor();
  }
  int Bond(int i, int j) const { return FindBond(bonds, i, j); }
  float Length(int i, int j) const { return FracDistance(atoms(i).xyz, atoms(j).xyz, g); }
  float Angle(int i, int j, int l) const { return FracAngle(atoms(i).xyz, atoms(j).xyz, atoms(l).xyz, g) * kDegrees; }
  float Torsion(int i, int j, int l, int m) const {
    const auto p = [&](int a) { return TransformedAtom(atoms(a), cell.CellGetOrthMatrix()); };
    return static_cast<float>(TorsionOf(p(i), p(j), p(l), p(m)));
  }
  // The atoms whose position changed by more than tolerance since before.
  std::set<int> Moved(const AtomArray& before, float tolerance = 1e-5f) const {
    std::set<int> moved;
    for (int a = 1; a <= AtomCount(atoms); ++a) {
      for (int i = 0; i < 3; ++i) {
        if (std::fabs(atoms(a).xyz[i] - before(a).xyz[i]) > tolerance) moved.insert(a);
      }
    }
    return moved;
  }

  CELL_TYPE cell;
  Matrix33 g;
};

// The moving side: the smaller one; in a ring the bond atom with its acyclic branches (C1 keeps
// H1 and O2, so C2 moves alone; C5 takes C6 and O4, so C4 moves alone although it is atom1).
TEST_F(GeometryEdits, BondLengthMovesTheSmallerSide) {
  struct Case {
    const char* what;
    int i, j;
    std::set<int> moved;
  };
  for (const Case& c : {Case{"chain C5-C6", C5, C6, {C6, O4}}, Case{"chain C1-O2", C1, O2, {O2}},
                        Case{"ring C1-C2", C1, C2, {C2}}, Case{"ring C4-C5", C4, C5, {C4}}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    const AtomArray before = atoms;
    const int k = Bond(c.i, c.j);
    ASSERT_GT(k, 0);
    const float target = bonds(k).distance + 0.15f;
    SetBondLength(atoms, bonds, k, target, g);
    EXPECT_NEAR(Length(c.i, c.j), target, 0.001f);
    EXPECT_NEAR(bonds(k).distance, target, 0.001f);
    EXPECT_EQ(Moved(before), c.moved);
    // Every stored length still measures: the moved bond atom's bonds were measured again (in a
    // ring its other ring bond changed too), the others did not change.
    for (const BOND_TYPE& b : bonds) EXPECT_NEAR(b.distance, Length(b.atom1, b.atom2), 1e-4f) << b.atom1 << "-" << b.atom2;
  }
}

TEST_F(GeometryEdits, RingBranchAtoms) {
  NeighbourLists lists;
  BuildNeighbourLists(11, bonds, lists);
  Array<int> out(11);
  out.fill(7);
  int count = -1;
  RingBranchAtoms(C1, C2, bonds, lists, out, count);
  EXPECT_EQ((std::vector<int>{out(1), out(2), out(3)}), (std::vector<int>{H1, O2, 0}));
  EXPECT_EQ(count, 2);
  RingBranchAtoms(C5, C4, bonds, lists, out, count);
  EXPECT_EQ((std::vector<int>{out(1), out(2)}), (std::vector<int>{O4, C6}));
  RingBranchAtoms(C2, C1, bonds, lists, out, count);
  EXPECT_EQ(count, 0);
}

// Set, then measure: the angle is the one asked for; the side that turns is the one not in a
// ring, or the smaller, or A's on a tie; an inner ring angle moves A and C only.
TEST_F(GeometryEdits, BondAngleTurnsTheRightPart) {
  struct Case {
    const char* what;
    int a, b, c;
    float target;
    std::set<int> moved;
  };
  for (const Case& t : {Case{"chain, C's side smaller", C5, C6, O4, 115.0f, {O4}},
                        Case{"only B-C in a ring", O2, C1, C2, 100.0f, {O2}},
                        Case{"only A-B in a ring", C2, C1, O2, 100.0f, {O2}},
                        Case{"tie turns A's side", H1, C1, O2, 112.0f, {H1}},
                        Case{"inner ring angle", C1, C2, C3, 112.0f, {C1, C3}}}) {
    SCOPED_TRACE(t.what);
    SetUp();
    AngleList angles;
    BuildBondAngleList(bonds, atoms, angles);
    int k = 0;
    for (int e = 1; e <= AngleCount(angles); ++e) {
      if (angles(e).centre == t.b && std::set<int>{angles(e).atom1, angles(e).atom3} == std::set<int>{t.a, t.c}) k = e;
    }
    ASSERT_GT(k, 0);
    angles(k).atom1 = t.a;
    angles(k).atom3 = t.c;
    const AtomArray before = atoms;
    SetBondAngle(k, angles, atoms, bonds, t.target, cell);
    EXPECT_NEAR(Angle(t.a, t.b, t.c), t.target, 0.01f);
    EXPECT_NEAR(angles(k).angle, t.target, 0.01f);
    EXPECT_EQ(Moved(before), t.moved);
    EXPECT_EQ(SharedMatrixB, cell.CellGetOrthMatrix());
    EXPECT_EQ(SharedMatrixA, cell.CellGetFractMatrix());
  }
}

// Storing the bonds the other way round turns the same atoms the same way; asking for the angle
// already there moves nothing.
TEST_F(GeometryEdits, BondAngleIgnoresTheStoredBondOrder) {
  AngleList angles(1);
  angles(1) = ANGLE_TYPE{C5, C6, O4, Angle(C5, C6, O4), 3.0f};
  AngleList same = angles;
  AtomArray first = atoms;
  SetBondAngle(1, angles, first, bonds, 104.0f, cell);
  for (const auto& [i, j] : {std::pair{C5, C6}, std::pair{C6, O4}}) {
    BOND_TYPE& b = bonds(Bond(i, j));
    std::swap(b.atom1, b.atom2);
  }
  const AtomArray before = atoms;
  SetBondAngle(1, same, atoms, bonds, 104.0f, cell);
  for (int a = 1; a <= 11; ++a) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(atoms(a).xyz[i], first(a).xyz[i], 1e-6f) << a;
  }
  atoms = before;
  SetBondAngle(1, angles, atoms, bonds, angles(1).angle, cell);
  EXPECT_TRUE(Moved(before, 1e-6f).empty());
}

TEST_F(GeometryEdits, TorsionSetThenMeasured) {
  struct Case {
    float target;
    float stored;
  };
  for (const Case& c : {Case{60.0f, 60.0f}, Case{190.0f, -170.0f}, Case{-190.0f, 170.0f}, Case{180.0f, 180.0f}}) {
    SCOPED_TRACE(c.target);
    SetUp();
    TORSION_TYPE entry{O1, C5, C6, O4, Torsion(O1, C5, C6, O4)};
    const AtomArray before = atoms;
    bool ok = false;
    SetTorsion(entry, atoms, bonds, c.target, cell, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(entry.angle, c.stored);
    EXPECT_NEAR(std::remainder(Torsion(O1, C5, C6, O4) - c.stored, 360.0f), 0.0f, 0.01f);
    // C6's side is the smaller: only O4 leaves its place (C6 lies on the axis).
    EXPECT_EQ(Moved(before), std::set<int>{O4});
    EXPECT_NEAR(Length(C6, O4), FracDistance(before(C6).xyz, before(O4).xyz, g), 1e-4f);
  }
}

// An entry whose central bond is stored b-a (not as the torsion list makes it) still gets the
// torsion asked for: the side of atom a turns by the change, not the side of the bond's atom1.
TEST_F(GeometryEdits, TorsionIgnoresTheStoredBondOrder) {
  BOND_TYPE& b = bonds(Bond(C5, C6));
  std::swap(b.atom1, b.atom2);
  TORSION_TYPE entry{O1, C5, C6, O4, Torsion(O1, C5, C6, O4)};
  bool ok = false;
  SetTorsion(entry, atoms, bonds, -100.0f, cell, ok);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(Torsion(O1, C5, C6, O4), -100.0f, 0.01f);
}

TEST_F(GeometryEdits, TorsionAboutARingBondIsRefused) {
  TORSION_TYPE entry{O1, C1, C2, C3, Torsion(O1, C1, C2, C3)};
  const TORSION_TYPE was = entry;
  const AtomArray before = atoms;
  bool ok = true;
  SetTorsion(entry, atoms, bonds, 10.0f, cell, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(entry.angle, was.angle);
  for (int a = 1; a <= 11; ++a) EXPECT_EQ(atoms(a), before(a)) << a;

  // Exactly the bonds of the rings found by the ring search are refused.
  RingList rings;
  int count = 0;
  FindRings(atoms, bonds, rings, count);
  ASSERT_EQ(count, 1);
  std::set<std::set<int>> ringBonds;
  const IndexList& ring = rings(1);
  for (int m = 1; m <= ring.count; ++m) ringBonds.insert({ring.atoms(m), ring.atoms(m % ring.count + 1)});
  for (const BOND_TYPE& b : bonds) {
    TORSION_TYPE any{0, b.atom1, b.atom2, 0, 0.0f};
    AtomArray copy = atoms;
    SetTorsion(any, copy, bonds, 30.0f, cell, ok);
    EXPECT_EQ(ok, !ringBonds.count({b.atom1, b.atom2})) << b.atom1 << "-" << b.atom2;
  }
}

// A zigzag chain X-Y-Z-W whose central bond Y-Z has two sides of two atoms: the length edit moves
// the side of atom2 (Z, W), the torsion edit turns the side of a (Y, X).
TEST(GeometryEditTies, EqualSides) {
  const CELL_TYPE cell = BuildCell(std::array<float, 6>{10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  const float chain[4][3] = {{0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, {2.0f, 1.4f, 0.0f}, {3.5f, 1.4f, 0.3f}};
  AtomArray atoms(4);
  for (int a = 1; a <= 4; ++a) {
    for (int i = 0; i < 3; ++i) atoms(a).xyz[i] = chain[a - 1][i] / 10.0f;
  }
  BondList bonds(3);
  for (int k = 1; k <= 3; ++k) {
    bonds(k) = BOND_TYPE{k, k + 1, FracDistance(atoms(k).xyz, atoms(k + 1).xyz, cell.metric), 0.3f, 0};
  }
  const AtomArray before = atoms;
  SetBondLength(atoms, bonds, 2, 1.6f, cell.metric);
  EXPECT_NEAR(FracDistance(atoms(2).xyz, atoms(3).xyz, cell.metric), 1.6f, 0.001f);
  for (int a = 1; a <= 2; ++a) EXPECT_EQ(atoms(a), before(a));
  EXPECT_NE(atoms(4), before(4));

  const auto cart = [&](int a) { return TransformedAtom(atoms(a), cell.orth); };
  TORSION_TYPE entry{1, 2, 3, 4, TorsionAngle(cart(1).xyz, cart(2).xyz, cart(3).xyz, cart(4).xyz)};
  ASSERT_NEAR(entry.angle, TorsionOf(cart(1), cart(2), cart(3), cart(4)), 0.01);
  const AtomArray stretched = atoms;
  bool ok = false;
  SetTorsion(entry, atoms, bonds, -75.0f, cell, ok);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(TorsionOf(cart(1), cart(2), cart(3), cart(4)), -75.0, 0.01);
  EXPECT_NE(atoms(1), stretched(1));
  for (int a = 3; a <= 4; ++a) EXPECT_EQ(atoms(a), stretched(a));
}

}  // namespace
}  // namespace ket
