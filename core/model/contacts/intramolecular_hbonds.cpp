#include "core/model/contacts/intramolecular_hbonds.hpp"

#include <vector>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_deletion.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/connectivity_walks.hpp"
#include "core/model/contacts/hbond_rules.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/molecules/bond_sides.hpp"

namespace ket {

int BondSeparation(int a, int b, const NeighbourLists& neighbours, int side_count, const NeighbourLists& sides) {
  NeighbourLists walk = neighbours;
  bool shared = false;
  for (int s = 1; s <= side_count; ++s) {
    const IndexList& side = sides(s);
    int held = 0;
    for (int k = 1; k <= side.count; ++k) {
      if (side.atoms(k) == a || side.atoms(k) == b) ++held;
    }
    if (held >= 2 && a != b) shared = true;
    if (held == 0) CompactNeighbourLists(walk, std::span<const int>(side.atoms.data(), static_cast<std::size_t>(side.count)));
  }
  if (!shared) return 0;
  Array<int> path;
  int count = 0;
  ShortestBondPath(a, b, walk, path, count);
  return count;
}

void FindIntramolecularHBonds(const AtomArray& atoms, const BondList& bonds, BondList& pairs) {
  const int n = AtomCount(atoms);
  if (n == 0) return;
  NeighbourLists neighbours, sides;
  BuildNeighbourLists(n, bonds, neighbours);
  int side_count = 0;
  BuildBondSideLists(atoms, neighbours, bonds, side_count, sides);
  SetHBondElementFlags();
  AtomArray cart = atoms;
  TransformAtomCoords(cart, OrthMatrixCz(CurrentCellParameters()));
  NeighbourLists hydrogens;
  HydrogenEntriesForSearch(atoms, n, bonds, hydrogens);
  std::vector<int> z(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) z[static_cast<std::size_t>(i)] = AtomicNumberOfAtom(atoms(i));

  const std::size_t capacity = 2 * static_cast<std::size_t>(n);
  std::vector<int> donors, acceptors;
  for (int i = 1; i < n && donors.size() < capacity; ++i) {
    const int zi = z[static_cast<std::size_t>(i)];
    if (!IsDonorElement(zi) && !IsAcceptorElement(zi)) continue;
    for (int j = i + 1; j <= n && donors.size() < capacity; ++j) {
      const int zj = z[static_cast<std::size_t>(j)];
      int donor = 0, acceptor = 0;
      if (IsDonorElement(zi) && IsAcceptorElement(zj)) {
        donor = i;
        acceptor = j;
      } else if (IsDonorElement(zj) && IsAcceptorElement(zi)) {
        donor = j;
        acceptor = i;
      } else {
        continue;
      }
      if (!IsHBondCandidate(zi, zj, hydrogens(i).count, hydrogens(j).count)) continue;
      if (!InHBondDistanceWindow(zi, zj, CartDistance(cart(i).xyz, cart(j).xyz))) continue;
      const int separation = BondSeparation(i, j, neighbours, side_count, sides);
      if (separation != 0 && separation <= HBondSettings.MinBondSeparation) continue;
      donors.push_back(donor);
      acceptors.push_back(acceptor);
    }
  }
  AppendBondDistances(pairs, atoms, donors, acceptors);
}

}  // namespace ket
