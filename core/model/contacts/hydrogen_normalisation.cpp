#include "core/model/contacts/hydrogen_normalisation.hpp"

#include <span>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/contacts/hydrogen_groups.hpp"
#include "core/model/crystal_data.hpp"

namespace ket {

void MoveAtomToDistance(Position first, std::span<float, 3> second, float distance) {
  const float length = CartDistance(first, second);
  if (length == 0.0f) return;
  for (int k = 0; k < 3; ++k) second[k] = first[k] + (second[k] - first[k]) * distance / length;
}

void NormaliseHydrogenDistances(AtomArray& atoms, BondList& bonds, const CELL_TYPE& cell, int& status) {
  status = 0;
  const int nb = BondCount(bonds);
  if (nb == 0) {
    status = kNormalisedNoBonds;
    return;
  }
  const int n = AtomCount(atoms);
  Array<int> z(n);
  for (int i = 1; i <= n; ++i) z(i) = AtomicNumberOfAtom(atoms(i));
  BondList heavy;
  int heavyCount = 0;
  ResizeBondArray(heavy, nb);
  for (int k = 1; k <= nb; ++k) {
    if (z(bonds(k).atom1) != 1 && z(bonds(k).atom2) != 1) heavy(++heavyCount) = bonds(k);
  }
  if (heavyCount == nb) {
    status = kNormalisedNoHydrogenBond;
    return;
  }
  ResizeBondArray(heavy, heavyCount);
  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, OrthMatrixCz(std::span<const float, 6>(CurrentCell.data(), 6)));
  const Matrix33 fract = cell.CellGetFractMatrix();
  for (int k = 1; k <= nb; ++k) {
    int h = bonds(k).atom1;
    int x = bonds(k).atom2;
    if (z(h) != 1) std::swap(h, x);
    if (z(h) != 1) continue;
    const int group = HydrogenGroupType(cartesian, heavy, x);
    const float d = HydrogenDistance(atoms(x), group, false);
    MoveAtomToDistance(cartesian(x).xyz, cartesian(h).xyz, d);
    const ATOM_TYPE moved = TransformedAtom(cartesian(h), fract);
    for (int c = 0; c < 3; ++c) atoms(h).xyz[c] = moved.xyz[c];
    bonds(k).distance = d;
  }
}

void CollectHydrogenAtoms(const AtomArray& atoms, AtomArray& snapshot) {
  snapshot.deallocate();
  int count = 0;
  for (int i = 1; i <= AtomCount(atoms); ++i) count += AtomIsHydrogen(atoms(i)) ? 1 : 0;
  if (count == 0) return;
  snapshot.allocate(count);
  int k = 0;
  for (int i = 1; i <= AtomCount(atoms); ++i) {
    if (AtomIsHydrogen(atoms(i))) snapshot(++k) = atoms(i);
  }
}

void RestoreHydrogenAtoms(AtomArray& atoms, const AtomArray& snapshot) {
  int k = 0;
  for (int i = 1; i <= AtomCount(atoms) && k < AtomCount(snapshot); ++i) {
    if (AtomIsHydrogen(atoms(i))) atoms(i) = snapshot(++k);
  }
}

}  // namespace ket
