// Contact and hydrogen operations that the core offers but does not call yet, in one place:
// each says what it is for. A routine moves to its subject's module when a caller arrives.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/geometry.hpp"

namespace ket {

// Routines on the contact and hydrogen-bond data that no code calls yet: the single steps of the
// pair rules as questions of their own, and a filter of contacts by bond separation. The viewer's
// hydrogen-bond options are their expected first callers.

// 1 when za is an acceptor element and zb a donor element, else 2 when za is a donor and zb an
// acceptor, else 0; by the current settings. For a caller that must know who donates.
int HBondRole(int za, int zb);

// The distance of two Cartesian points and whether it lies inside the hydrogen-bond window of the
// element pair. For the options dialog's preview of a pair.
void InHBondWindow(Position a, Position b, int za, int zb, bool& inside, float& distance);

// The first record whose second atom is atom and whose flag marks an added partner; 0 when none.
// For the viewer, to find the contact that brought a picked image in.
int FirstHangingContactOf(int atom, const BondList& contacts);

// Removes the contacts whose atoms are at most limit bonds apart within one side list of the
// atoms' bonds. For listings that leave out contacts within a molecule.
void FilterContactsByBondSeparation(const AtomArray& atoms, const BondList& bonds, BondList& contacts, int limit);

// Entries of the hydrogen placement that nothing calls yet.

// Sum of the bond-order values (BondOrderValue) of all records; 0 for an empty list. For a
// valence check of a whole fragment.
int BondOrderSum(const BondList& bonds);

}  // namespace ket
