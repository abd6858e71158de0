// RuotaRiflessi: for the reflections selected for the rotation search of molecular replacement,
// the observed data and the structure-factor terms of the rotated search model.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Working reflections inside the rotation-search range, set just before the allocation.
extern int RotReflCount;

// Operators of the full list of the current space group: (1 + centrosymmetric) x basic operators.
int FullSymmetryCount();

// In allocation order; n = RotReflCount, m = FullSymmetryCount().
extern Array<float, 2> RotAmplitudePair;   // (2, n): model, observed
extern Array<float, 3> SymModelTerms;      // (m, 2, n): amplitude, phase per operator
extern Array<float, 3> SymModelTerms2;     // (m, 2, n)
extern Array<float, 2> RotWeightPair;      // (2, n): not cleared on allocation
extern Array<float> RotReflFcalc;          // (n)
extern Array<float> RotReflFobs;           // (n)
extern Array<float> RotReflEpsilon;        // (n)
extern Array<float> RotReflS2;             // (n)

// Mode 1 allocates the absent arrays and clears all but RotWeightPair; any other mode releases
// the block.
void AllocRuotaRiflessi(int mode);
// Every array released and RotReflCount back to its start.
void ResetRuotaRiflessi();

}  // namespace ket
