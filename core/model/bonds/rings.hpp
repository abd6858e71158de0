// The rings of a molecule: closed paths of bonded atoms, each listed in ring order (every atom
// bonded to the next, the last to the first), and how flat a ring is. The search peels the ring
// systems one ring at a time, so the rings found are small ones and, for atoms with at most four
// ring bonds, as many as the molecule has independent rings.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// One IndexList per ring; only rings 1..count are filled, the array may be longer.
using RingList = Array<IndexList, 1>;

// The rings of the model, at most as many as it has independent rings. Only the number of atoms
// and the bonds' atom pairs are read; the first atom of a ring is the one it was found from. No
// ring is longer than twelve atoms. A ring system of more than 100 atoms with more than six bonds
// per atom is skipped. A bond of an atom to itself, or one naming an atom outside the model, is
// in no ring.
void FindRings(const AtomArray& atoms, const BondList& bonds, RingList& rings, int& count);
// Mean of |torsion| about the ring's bonds, degrees; the atoms must be Cartesian.
float RingMeanTorsion(const AtomArray& atoms, const IndexList& ring);
// Mean torsion at most 10 degrees for rings of up to five atoms, at most 15 for larger ones.
bool RingIsPlanar(const AtomArray& atoms, const IndexList& ring);

}  // namespace ket
