// Fractional coordinates re-expressed in another cell, for structure files whose coordinates
// refer to a cell other than the one the model takes.
#pragma once

#include <span>

#include "core/blocks/atom_basic.hpp"

namespace ket {

// Every atom's xyz becomes F_new (O_old xyz): Cartesian in the old cell's frame, then fractional
// in the new cell, both matrices with c along z. Cells are a, b, c (Angstrom), alpha, beta, gamma
// (degrees). The Cartesian positions stay where they were.
void ChangeAtomsCell(AtomArray& atoms, std::span<const float, 6> oldCell, std::span<const float, 6> newCell);

}  // namespace ket
