// What the phasing procedures leave for the writers of their results: the final R% of each trial
// (indexed by trial number, positive when the trial's model file was written) with its on switch,
// and the extension of the model files ("res", "pdb" or "cif").
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

extern Array<float> TrialRPercent;
extern int TrialRPercentListOn;
extern std::string ModelFileExtension;

// The R list released, its switch and the file extension back to their definitions.
void ResetTrialModelFiles();

}  // namespace ket
