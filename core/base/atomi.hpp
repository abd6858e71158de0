// Counts of the working atom list that other subsystems read.
#pragma once

namespace ket {

// Atoms in the working list; entries 1..WorkingAtomCount of the per-atom arrays are valid.
extern int WorkingAtomCount;
// Atom slots of the working list, the extent of its per-atom arrays; 0 while it is released.
extern int AtomCapacity;
// Atoms of the current model, as the model readers and the peak searches set it.
extern int ModelAtomCount;

}  // namespace ket
