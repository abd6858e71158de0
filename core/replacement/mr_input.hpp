// Search models of the molecular-replacement input that other subsystems read.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kMaxSearchModels = 20;

// Structural (search) models, one per model directive; more than 20 is an input error.
extern int MRModelCount;
// Copies of search model i in the asymmetric unit, 1 unless the model input says otherwise.
extern FixedArray<int, kMaxSearchModels> MRModelCopies;

// The search-model count and copies back to their definitions.
void ResetReplacementModels();

}  // namespace ket
