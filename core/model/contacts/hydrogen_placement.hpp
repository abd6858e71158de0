// Hydrogen atoms placed on a structure model from geometry alone: each selected atom's group
// (methyl, methylene, methine, acetylenic, aromatic, terminal =CH2, hydroxyl, terminal B-H) decides
// how many hydrogens it takes and where, from its bonded neighbours in the model grown by its
// linked symmetry images. New hydrogens are named after their parent, ride on its B, are bonded
// to it and stand in the atom list directly after it.
#pragma once

#include <optional>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Completes atoms (fractional, in cell) and bonds with hydrogens on the selected atoms (indices
// from 1; all atoms, in order, when selection is null), each by its own group or by forcedType.
// Existing bonds keep joining the same atoms. status: the selected atoms that took no hydrogen
// (no placeable group, or neighbours that do not fit it). A model without atoms or without carbon
// is left alone with status 0. A hydroxyl hydrogen points at the nearest hydrogen-bond acceptor
// image, or is staggered when none is in reach.
void PlaceHydrogens(AtomArray& atoms, BondList& bonds, const CELL_TYPE& cell, const Array<int>* selection,
                    std::optional<int> forcedType, int& status);

}  // namespace ket
