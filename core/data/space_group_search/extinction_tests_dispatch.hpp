// Absent-subset analysis of one Laue class and the hand-over to the extinction test of its
// crystal system; the rhombohedral and triclinic cases are handled here, and for electron data
// the presence probabilities are corrected for pseudo-translation.
#pragma once

#include "core/base/arrays.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"

namespace ket {

constexpr int kPseudoTranslationTypes = 74;

// Multipliers of the presence probabilities of (c, j) in the corrected pass.
extern ClassConditionTable<float> PseudoTranslationFactor;
extern FixedArray<int, kPseudoTranslationTypes> PseudoTranslationAllowed;

// Pseudo-translation candidates of the normalisation (74 slots; count at most 10). The
// normalisation does not fill strengths and ratios yet, so the count stays 0 and the corrected pass
// never runs.
extern int PseudoTranslationCount;
extern FixedArray<int, kPseudoTranslationTypes> PseudoTranslationType;
extern FixedArray<float, kPseudoTranslationTypes> PseudoTranslationStrength;
extern FixedArray<float, kPseudoTranslationTypes> PseudoTranslationRatio;

void TestAbsentSubsets(int LaueOrdinal);
void ApplyPseudoTranslationCorrection(int type, float factor);

// The pseudo-translation tables of the extinction tests back to their definitions.
void ResetPseudoTranslationTests();

}  // namespace ket
