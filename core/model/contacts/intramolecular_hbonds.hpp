// Hydrogen bonds between atoms of one model in their given positions, without symmetry: the
// donor-acceptor pairs inside the hydrogen-bond window whose atoms are not joined by a short chain
// of bonds (a carboxyl group's two oxygens are close but no hydrogen bond). The chain is counted
// through the bond side lists, so that atoms in different parts of the model are never near.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// Appends to pairs the model's hydrogen bonds (donor, acceptor, distance through
// CurrentMetricTensor, 0.3): pairs of a donor and an acceptor element in the window around the
// radius sum (no bond-length exclusion here), with a bonded hydrogen on a donor when
// RequireHydrogen is 1, and more than MinBondSeparation bonds apart unless no side list holds both.
// A pair already in the list, in either order, is not appended again; at most 2n pairs are sought.
void FindIntramolecularHBonds(const AtomArray& atoms, const BondList& bonds, BondList& pairs);

// Bonds on the shortest path from a to b when some side list holds both atoms, the atoms of the
// side lists that hold neither being left out of the walk; 0 when no side list holds both or no
// path of at most 11 bonds joins them.
int BondSeparation(int a, int b, const NeighbourLists& neighbours, int side_count, const NeighbourLists& sides);

}  // namespace ket
