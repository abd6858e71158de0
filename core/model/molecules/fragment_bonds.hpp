// Bonds relating a model's bond list to its fragments: the bonds that join fragments once they
// have been moved (so that fragments which have met are drawn and stored bonded), and the bonds
// inside one fragment numbered by position in its member list (to copy them onto its images).
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/molecules/fragments.hpp"

namespace ket {

// Appends to bonds every pair (a, b), a in fragment I and b in a later fragment J, whose Cartesian
// distance lies within 0.3 A of the nominal length of the first bond order (1, 2, 3) tabulated
// for their elements, unless an angle p-a-b or a-b-q with a bond already in the list (the model's
// or one appended before) is 55 degrees or less. Records (a, b, d, 0.3, 0). Fewer than two
// fragments leave the list as it is. Needs SharedMatrixB of the model's cell and the bond table.
void BuildInterFragmentBonds(const FragmentVector& fragments, const AtomArray& atoms, BondList& bonds);

// Whether every bond among the first nbonds of bonds that meets a or b makes an angle with a-b
// above limit degrees: p-a-b for a bond (a, p), a-b-q for a bond (b, q). True when none meets
// them. cart: the atoms in Cartesian coordinates.
bool BondAnglesAboveLimit(int a, int b, const BondList& bonds, int nbonds, const AtomArray& cart, float limit);

// The bonds of the list whose two atoms are both members of the fragment, renumbered to
// positions in its member list (first occurrence), in list order, order code 0. An empty list
// leaves fragment_bonds as it was; no internal bond releases it.
void FragmentInternalBonds(const FRAGMENT_TYPE& fragment, const BondList& bonds, BondList& fragment_bonds);

}  // namespace ket
