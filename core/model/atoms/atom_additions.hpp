// Single atoms added to a model, as the hydrogen placement adds them: the atom appended with its
// bonds, then given its species, element and a label whose number no atom of its element uses.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_list.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Appends atom to the array (an unallocated array becomes one of one atom). Only when both bond
// lists are given, newBonds is appended to bonds as it is: its atom numbers must already name
// atoms of the enlarged array (for a hydrogen, its own number and its parent's).
void AppendAtomWithBonds(AtomArray& atoms, const ATOM_TYPE& atom, BondList* bonds = nullptr,
                         const BondList* newBonds = nullptr);

// Atom index (from 1) becomes an atom of species (0 = a peak): spcode = 10000 x species, elem =
// the element-table index of record species of elements (0 for a peak or a record the list does
// not hold), and the label = the species symbol followed by one more than the highest number
// that another atom's label of that symbol bears (H1, H2, H7 give H8; gaps are not filled).
void LabelNewAtom(int index, AtomArray& atoms, int species, const ElementList& elements);

}  // namespace ket
