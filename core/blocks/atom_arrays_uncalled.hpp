// Atom-array operations that belong to the atom record's toolkit but that no code calls yet.
#pragma once

#include "core/blocks/atom_basic.hpp"

namespace ket {

// Every atom gets three new coordinates drawn uniformly from [0, 1) by the run's generator; the
// other fields stay. Kept for random trial models, which fill their own arrays today.
void RandomiseAtoms(AtomArray& atoms);

}  // namespace ket
