// Services of the structure-file layer that the viewer's model building and editing will call;
// nothing calls them yet.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket::structure_file_types {

// Expected single-bond length of a pair for the model-building dialog. Each argument is a
// species number of the cell content (1 or more) or a negated atomic number. The centre of the
// pair's single-bond interval, or 1.4 A when the table has no interval for the pair.
float ExpectedBondLength(int kind1, int kind2);

// Viewer model 1 is the run's own model: after a change of it the working atom list is reloaded
// from it. Other model numbers leave the working list alone.
void SyncWorkingAtoms(const AtomArray& atoms, const BondList& bonds, int model);

}  // namespace ket::structure_file_types
