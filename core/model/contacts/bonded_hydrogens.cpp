#include "core/model/contacts/bonded_hydrogens.hpp"

#include "core/model/atoms/atom_queries.hpp"

namespace ket {

void HydrogensOfAtoms(NeighbourLists& lists, const AtomArray& atoms, int n, const BondList& bonds) {
  lists.deallocate();
  ResizeNeighbourLists(lists, n, false);
  if (BondCount(bonds) == 0) return;
  IndexArray partners;
  for (int i = 1; i <= n; ++i) {
    int count = 0;
    BondedAtomsOf(bonds, i, partners, count);
    int hydrogens = 0;
    for (int k = 1; k <= count; ++k) {
      const int p = partners(k);
      if (p >= 1 && p <= AtomCount(atoms) && AtomicNumberOfAtom(atoms(p)) == 1) ++hydrogens;
    }
    if (hydrogens == 0) continue;
    IndexList& entry = lists(i);
    entry.atoms.allocate(hydrogens);
    for (int k = 1; k <= count; ++k) {
      const int p = partners(k);
      if (p >= 1 && p <= AtomCount(atoms) && AtomicNumberOfAtom(atoms(p)) == 1) entry.atoms(++entry.count) = p;
    }
  }
}

}  // namespace ket
