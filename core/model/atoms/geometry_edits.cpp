#include "core/model/atoms/geometry_edits.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/base/services/run_values.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/axis_rotation.hpp"
#include "core/model/bond_upkeep.hpp"
#include "core/model/connectivity_walks.hpp"
#include "core/model/geometry.hpp"

namespace ket {
namespace {

// The two sides of a bond, each as its atoms (the bond atom first).
struct BondSides {
  Array<int> first;  // side of the bond's atom1
  Array<int> second;
  int firstCount = 0;
  int secondCount = 0;
  bool ring = false;
};

BondSides SplitSides(int k, const BondList& bonds, const NeighbourLists& lists, int n) {
  BondSides s;
  s.first = Array<int>(std::max(n, 1));
  s.second = Array<int>(std::max(n, 1));
  SplitAtBond(k, bonds, lists, s.first, s.firstCount, s.second, s.secondCount, s.ring);
  return s;
}

// The side of the bond that starts at atom (one of its two atoms), with its count.
std::span<const int> SideOf(const BondSides& s, const BondList& bonds, int k, int atom) {
  if (bonds(k).atom1 == atom) return {s.first.data(), static_cast<std::size_t>(s.firstCount)};
  return {s.second.data(), static_cast<std::size_t>(s.secondCount)};
}

void MoveBy(AtomArray& atoms, std::span<const int> side, const Vec3& shift, float sign) {
  for (int a : side) {
    for (int i = 0; i < 3; ++i) atoms(a).xyz[i] += sign * shift[static_cast<std::size_t>(i)];
  }
}

// Turns the listed atoms (fractional) as one rigid group about the Cartesian axis.
void TurnAtoms(AtomArray& atoms, std::span<const int> moving, Position axisPoint, Position direction, float angle) {
  if (moving.empty()) return;
  AtomArray group(static_cast<int>(moving.size()));
  for (std::size_t m = 0; m < moving.size(); ++m) group.flat(m) = atoms(moving[m]);
  RotateAboutAxis(group, axisPoint, direction, angle);
  for (std::size_t m = 0; m < moving.size(); ++m) {
    std::copy(std::begin(group.flat(m).xyz), std::end(group.flat(m).xyz), atoms(moving[m]).xyz);
  }
}

void SetSharedMatrices(const CELL_TYPE& cell) {
  SharedMatrixB = cell.CellGetOrthMatrix();
  SharedMatrixA = cell.CellGetFractMatrix();
}

Vec3 Cartesian(const ATOM_TYPE& atom) {
  ATOM_TYPE copy;
  CopyAtomRecord(copy, atom);
  return {copy.xyz[0], copy.xyz[1], copy.xyz[2]};
}

}  // namespace

void SetBondLength(AtomArray& atoms, BondList& bonds, int k, float newLength, const Matrix33& g) {
  const int n = AtomCount(atoms);
  NeighbourLists lists;
  BuildNeighbourLists(n, bonds, lists);
  const int p = bonds(k).atom1;
  const int q = bonds(k).atom2;
  const float length = bonds(k).distance;
  BondSides s = SplitSides(k, bonds, lists, n);
  Vec3 shift;
  for (int i = 0; i < 3; ++i) {
    shift[static_cast<std::size_t>(i)] = (atoms(p).xyz[i] - atoms(q).xyz[i]) * (newLength - length) / length;
  }
  if (s.ring) {
    // In a ring only the bond atom moves, with the acyclic branches hanging on it.
    RingBranchAtoms(p, q, bonds, lists, s.first, s.firstCount);
    s.first(++s.firstCount) = p;
    RingBranchAtoms(q, p, bonds, lists, s.second, s.secondCount);
    s.second(++s.secondCount) = q;
  }
  int moved = p;
  if (s.firstCount >= s.secondCount) {
    MoveBy(atoms, {s.second.data(), static_cast<std::size_t>(s.secondCount)}, shift, -1.0f);
    moved = q;
  } else {
    MoveBy(atoms, {s.first.data(), static_cast<std::size_t>(s.firstCount)}, shift, 1.0f);
  }
  UpdateBondLengthsOfAtom(moved, atoms, bonds, lists(moved), g);
}

void RingBranchAtoms(int a, int b, const BondList& bonds, const NeighbourLists& lists, Array<int>& out, int& count) {
  std::fill(out.begin(), out.end(), 0);
  const int n = static_cast<int>(lists.size());
  std::vector<bool> marked(static_cast<std::size_t>(n) + 1, false);
  const NEIGHBOUR_TYPE& around = lists(a);
  for (int m = 1; m <= around.count; ++m) {
    const int u = around.atoms(m);
    if (u == b) continue;
    const int k = FindBond(bonds, a, u);
    const BondSides s = SplitSides(k, bonds, lists, n);
    if (s.ring) continue;
    const std::span<const int> branch = SideOf(s, bonds, k, u);
    for (int x : branch) marked[static_cast<std::size_t>(x)] = true;
  }
  marked[static_cast<std::size_t>(a)] = false;
  count = 0;
  for (int x = 1; x <= n; ++x) {
    if (marked[static_cast<std::size_t>(x)]) out(++count) = x;
  }
}

void SetBondAngle(int k, AngleList& angles, AtomArray& atoms, const BondList& bonds, float newAngle,
                  const CELL_TYPE& cell) {
  const int n = AtomCount(atoms);
  const int A = angles(k).atom1;
  const int B = angles(k).centre;
  const int C = angles(k).atom3;
  const float d = (angles(k).angle - newAngle) * DegreesToRadians;
  NeighbourLists lists;
  BuildNeighbourLists(n, bonds, lists);
  const int kAB = FindBond(bonds, A, B);
  const int kBC = FindBond(bonds, B, C);
  const BondSides ab = SplitSides(kAB, bonds, lists, n);
  const BondSides bc = SplitSides(kBC, bonds, lists, n);
  const std::span<const int> sideA = SideOf(ab, bonds, kAB, A);
  const std::span<const int> sideC = SideOf(bc, bonds, kBC, C);

  SetSharedMatrices(cell);
  const Vec3 a = Cartesian(atoms(A));
  const Vec3 b = Cartesian(atoms(B));
  const Vec3 c = Cartesian(atoms(C));
  const std::array<float, 4> plane = PlaneFromThreePoints(a, b, c, 1);
  const Vec3 axis = {plane[0], plane[1], plane[2]};
  const Matrix33 g = cell.CellGetMetricTensor();

  if (ab.ring && bc.ring) {
    const std::array<int, 1> onlyA = {A};
    const std::array<int, 1> onlyC = {C};
    TurnAtoms(atoms, onlyA, b, axis, d / 2.0f);
    TurnAtoms(atoms, onlyC, b, axis, -d / 2.0f);
    angles(k).angle = newAngle;
    UpdateAnglesAtAtom(A, atoms, angles, g);
    UpdateAnglesAtAtom(C, atoms, angles, g);
    return;
  }
  // Turning A's side by +d or C's side by -d both bring the angle to the new value.
  const bool turnC = ab.ring || (!bc.ring && sideC.size() < sideA.size());
  if (turnC) {
    TurnAtoms(atoms, sideC, b, axis, -d);
  } else {
    TurnAtoms(atoms, sideA, b, axis, d);
  }
  UpdateAnglesAtAtom(B, atoms, angles, g);
}

void SetTorsion(TORSION_TYPE& entry, AtomArray& atoms, const BondList& bonds, float newTorsion, const CELL_TYPE& cell,
                bool& ok) {
  const int n = AtomCount(atoms);
  const int a = entry.atom2;
  const int b = entry.atom3;
  const float d = (newTorsion - entry.angle) * DegreesToRadians;
  NeighbourLists lists;
  BuildNeighbourLists(n, bonds, lists);
  const int k = FindBond(bonds, a, b);
  const BondSides s = SplitSides(k, bonds, lists, n);
  ok = !s.ring;
  if (!ok) return;
  // The side of atom a whatever the bond's stored order, so that +d turns it the right way.
  const std::span<const int> sideA = SideOf(s, bonds, k, a);
  const std::span<const int> sideB = SideOf(s, bonds, k, b);
  SetSharedMatrices(cell);
  const Vec3 pa = Cartesian(atoms(a));
  const Vec3 pb = Cartesian(atoms(b));
  const Vec3 axis = UnitVectorBetween(pa, pb);
  if (sideB.size() < sideA.size()) {
    TurnAtoms(atoms, sideB, pa, axis, -d);
  } else {
    TurnAtoms(atoms, sideA, pa, axis, d);
  }
  entry.angle = NormaliseAngle(newTorsion);
}

}  // namespace ket
