// A new terminal atom of any element on a chosen atom of a model, placed where the first hydrogen
// of the atom's group would go, at the tabulated bond length of the element pair.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_list.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Bond length used when the table has none for the element pair and order.
constexpr float kUntabulatedTerminalBond = 1.4f;

// Adds to atom P (index in atoms, fractional) one atom of elements(element) and its bond, whose
// length is the table's for order. The bond kinds of the model are assigned first (they stay so
// whatever follows). "type=" and "dist=" (the table value) go to the error unit. status 0 added;
// 1, nothing added, when P's group takes no hydrogen or its neighbours do not fit the group.
void AddTerminalAtomByType(int atom, AtomArray& atoms, BondList& bonds, const CELL_TYPE& cell,
                           const ElementList& elements, int element, int order, int& status);

}  // namespace ket
