// The hydrogen atoms bonded to each atom of a model: the hydrogen-bond rules read their counts to
// require a hydrogen on the donor; file writers and restraints read the lists themselves.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// lists := n entries; entry i holds the hydrogens (atomic number 1) bonded to atom i, in the order
// of their bonds in the list (a bond listed twice lists its hydrogen twice); count 0 and no array
// for an atom without one. The old lists are released first.
void HydrogensOfAtoms(NeighbourLists& lists, const AtomArray& atoms, int n, const BondList& bonds);

}  // namespace ket
