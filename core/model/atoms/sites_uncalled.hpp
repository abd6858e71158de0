// Site-symmetry operations on atom arrays that the model operations provide but nothing in the
// core calls yet.
#pragma once

#include "core/blocks/atom_basic.hpp"

namespace ket {

// Kept for the editors that will set site factors by counting images rather than by the site
// analysis: sitefac of every atom = (distinct images) / (number of operators), an image being
// dropped when it lies within tolerance (Angstrom, nearest lattice translate) of an earlier
// distinct one; 1 / K for an atom on a site of order K. Writes "OCC.<label>" and the value to
// the error stream for every atom.
void MultiplicitySiteFactors(AtomArray& atoms, float tolerance);

}  // namespace ket
