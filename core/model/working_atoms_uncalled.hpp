// Moves between a model and the working atom list that complete working_atoms.hpp but that no
// code calls yet.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Every column of a (6, m) array from record order to working order. The counterpart of
// AnisoArrayToRecordOrder, for writers of whole parameter tables into the working list.
Array<float, 2> AnisoArrayToWorkingOrder(const Array<float, 2>& a);

// With working atoms present: the annealing model's atoms become the working atoms
// (StoreAtomsInModel) and its bonds are rebuilt from the working bond list with their lengths.
// For an annealing started from the working model rather than from an import.
void StoreAtomsInDirectSpaceModel();

}  // namespace ket
