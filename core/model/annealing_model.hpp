// The model of the restraint and direct-space annealing code: the atoms and bonds that a structure
// import makes the run's working model, kept apart from the working atom list because the
// annealing moves and replaces its atoms as whole records.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"

namespace ket {

// The bond record (bond_records.hpp) is only named here, so that the table of resets can include
// this header beside the display block, whose bond array is also called BondList.
struct BOND_TYPE;

// Atoms of the model, as ATOM_TYPE records.
extern AtomArray AnnealingModel;
// Bonds of the model, by atom positions in AnnealingModel.
extern Array<BOND_TYPE, 1> AnnealingBonds;

// Both arrays released.
void ResetAnnealingModel();

}  // namespace ket
