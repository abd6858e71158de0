// The viewer's ring edits on picked atoms: completing a six-membered ring of which three, four or
// five atoms are picked, and turning a ring of picked atoms into a planar regular polygon. Both
// work on Cartesian copies made with the orthogonalisation matrix of CurrentCell, write fractional
// positions back, and reconnect the atoms they touched by a list-mode bond search.
#pragma once

#include <span>

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Builds the missing atoms of a planar six-membered ring from the picked atoms (picking order)
// and the bonds among them, each at bondLength (A) from its ring neighbour with ring angles of
// 120 degrees and ring torsions of 0, and appends them with fresh labels. Five picked atoms are
// taken as a chain whose end is the atom with the largest distance sum to the others; four or
// three are told apart by the bonds found among them (a chain of three and a lone atom, two pairs,
// a chain of four; no bond, one bond, a chain of three; three unbonded atoms get angles of 90).
// Any other pattern adds nothing. A new atom is a copy of the record of the ring atom it grows
// from. With bonds given, the new atoms' bonds are searched and appended and a trace line goes to
// the error unit.
void CompleteSixMemberedRing(AtomArray& atoms, std::span<const int> picked, float bondLength,
                             BondList* bonds = nullptr);

// Moves the n picked atoms (n >= 3) onto the vertices of a regular n-gon of side bondLength (A)
// in their least-squares plane, centred on the centroid of their projections; each atom takes the
// free vertex nearest to it, so the ring order follows the geometry. The bonds of the picked atoms
// are then removed and searched again. status: 1 for fewer than three atoms (nothing changes),
// else 0.
void RegularizeRing(AtomArray& atoms, std::span<const int> picked, float bondLength, BondList& bonds, int& status);

}  // namespace ket
