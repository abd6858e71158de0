#include "core/model/molecules/fragment_dof.hpp"

#include <array>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/axis_rotation.hpp"
#include "core/model/molecules/fragment_moves.hpp"

namespace ket {

void AppendFragment(FragmentVector& fragments, const AtomArray& atoms, std::span<const int> members) {
  const int m = static_cast<int>(members.size());
  if (m == 0) return;
  ResizeFragmentVectorKeep(fragments, FragmentCount(fragments) + 1);
  FRAGMENT_TYPE& f = fragments(fragments.ubound());
  f.natoms = m;
  f.members.allocate(m);
  for (int u = 1; u <= m; ++u) f.members(u) = members[static_cast<std::size_t>(u - 1)];
  f.atoms = AtomsAt(atoms, f.members);
  f.centre = PointCentroid(f.atoms);
  f.refpos = {1, 1, 1};
  if (m > 1) f.refrot = {1, 1, 1};
  f.poslo = {0.0f, 0.0f, 0.0f};
  f.poshi = {1.0f, 1.0f, 1.0f};
  f.rotlo = 0.0f;
  f.rothi = 1.0f;
}

void BuildFragmentsFromBonds(const AtomArray& atoms, const BondList* bonds, const NeighbourLists& lists, int& count,
                             FragmentVector& fragments) {
  if (bonds != nullptr) {
    GroupAtomsIntoFragments(atoms, *bonds, count, fragments);
    return;
  }
  BondList pairs;
  int npairs = 0;
  BondDistanceListFromNeighbours(lists, atoms, pairs, npairs);
  GroupAtomsIntoFragments(atoms, pairs, count, fragments);
}

namespace {

constexpr float kTwoPi = 6.2831855f;

int Sum(const std::array<int, 3>& v) { return v[0] + v[1] + v[2]; }

// Moves one fragment to a random centre within its bounds and a random orientation, as far as
// its degrees of freedom are free; the others are then brought back into the cell.
void RandomizeFragment(int k, FragmentVector& fragments, AtomArray& atoms, const RangeDraw& draw) {
  FRAGMENT_TYPE& f = fragments(k);
  const int t = Sum(f.refpos);
  const int r = Sum(f.refrot);
  Vec3 shift = {0.0f, 0.0f, 0.0f};
  if (t > 0) {
    // All three axes are drawn even when only some are free, so the sequence of draws does not
    // depend on which axes are refined.
    Vec3 target;
    for (std::size_t a = 0; a < 3; ++a) target[a] = draw(f.poslo[a], f.poshi[a]);
    const Vec3 c = PointCentroid(AtomsAt(atoms, f.members));
    for (std::size_t a = 0; a < 3; ++a) shift[a] = target[a] - c[a];
  }
  std::array<float, 3> p = {0.0f, 0.0f, 0.0f};
  if (r > 0) {
    for (float& v : p) v = draw(0.0f, 1.0f);
  }
  MoveFragmentRigidly(atoms, f.members, shift, p, t, r);
  if (t > 0) WrapFragmentsIntoCell(fragments, &atoms);
}

void TurnTorsion(const ROTATION_TYPE& torsion, AtomArray& atoms, const CELL_TYPE& cell, const RangeDraw& draw) {
  const Matrix33 orth = cell.CellGetOrthMatrix();
  const ATOM_TYPE a = TransformedAtom(atoms(torsion.axis(1)), orth);
  const ATOM_TYPE b = TransformedAtom(atoms(torsion.axis(2)), orth);
  const float angle = kTwoPi * draw(-0.5f, 0.5f);
  AtomArray moved = AtomsAt(atoms, torsion.moved);
  if (AtomCount(moved) == 0) return;
  const Vec3 u = UnitVectorBetween(a.xyz, b.xyz);
  RotateAboutAxis(moved, a.xyz, u, angle);
  PutAtomsAt(atoms, torsion.moved, moved);
}

}  // namespace

void RandomizeFragmentModel(AtomArray& atoms, const BondList& bonds, const CELL_TYPE& cell,
                            const FragmentVector* fragments, const RotationVector* torsions, const RangeDraw& draw) {
  NeighbourLists lists;
  if (fragments == nullptr || torsions == nullptr) BuildNeighbourLists(AtomCount(atoms), bonds, lists);

  FragmentVector own_fragments;
  if (fragments != nullptr) {
    own_fragments = *fragments;
  } else {
    int count = 0;
    BuildFragmentsFromBonds(atoms, &bonds, lists, count, own_fragments);
  }
  for (int k = 1; k <= FragmentCount(own_fragments); ++k) RandomizeFragment(k, own_fragments, atoms, draw);

  RotationVector own_torsions;
  if (torsions != nullptr) {
    own_torsions = *torsions;
  } else {
    int count = 0;
    FindRotatableBonds(atoms, lists, bonds, cell, count, own_torsions);
  }
  for (int k = 1; k <= RotationCount(own_torsions); ++k) {
    if (own_torsions(k).refine > 0) TurnTorsion(own_torsions(k), atoms, cell, draw);
  }
}

}  // namespace ket
