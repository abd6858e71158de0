// The solution archive: moves the working model, with its run values, between the working atom
// list and a slot of the stored models. A slot carries everything needed to rebuild the working
// model: atoms with their parameters and uncertainties, the bond list, the trial number and R
// value, the view rotation and the five overall refinement parameters. The archive does not rank
// solutions; the caller decides which one to keep.
#pragma once

namespace ket {

// Stores the working model into slot CurrentModel, creating the module, the slot and the bond
// storage on first use; a slot or bond array too small for the working model is enlarged first.
void ArchiveSolution();
// Makes slot CurrentModel the working model; the working list grows first when it cannot hold the
// slot's atoms. A slot without arrays leaves the working model as it is.
void LoadArchivedSolution();
// Stores the working model into slot 2, leaving CurrentModel as it was.
void ArchiveSolutionRBC();
// Mode 1 stores the working model into slot CurrentModel + 1 (and marks a best solution as
// stored); any other mode loads that slot into the working model and into the best-model copy.
// Under VLD a loaded trial number that differs from the working one is not taken (the R value
// becomes 9999). CurrentModel is the same before and after.
void PushPopSolution(int& mode);
// Loads slot 2 and stores it into slot 1, leaving CurrentModel at 1.
void RestoreModelFromSlotTwo();

}  // namespace ket
