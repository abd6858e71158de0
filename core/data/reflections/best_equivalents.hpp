// The best-matching-equivalents mode for electron data: for every merged reflection with more
// than one measurement, the measurement that agrees best with the calculated amplitude replaces
// the observed one in the R factor and the refinement. The lists come from the equivalents
// scratch file that the merge step writes: per record N, h, k, l, then N (amplitude, sigma) pairs,
// the last pair being the merged value.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kEquivalentsScratchUnit = 32;

// Records on the scratch file and the largest N among them. The merge step sets both; a load
// recounts them from the file, so a wrong count never reads past the records.
extern int EquivalentListCount;
extern int EquivalentListMaxLength;
// (2, EquivalentListMaxLength, EquivalentListCount): amplitude and sigma of measurement j of list
// m, times ElectronScaleFactor.
extern Array<float, 3> EquivalentMeasurements;
extern Array<int> EquivalentCounts;
extern Array<int> EquivalentReflectionNumbers;  // working-list number of list m; 0 not in the list
extern int BestEquivalentsSwitch;               // 1 while the mode is on
// k x Fobs of the last substitution (the classic amplitudes on the calculated scale).
extern Array<float> ScaledObservedAmplitudes;

// Loads the lists; delete_file nonzero closes the scratch file with deletion afterwards.
void LoadEquivalentMeasurements(int delete_file);
// Puts the best-matching measurement of every listed reflection among 1..n into MapAmplitude
// (the amplitude of the R factor and the refinement) and its sigma into SigmaFobs. r: the
// current R as a fraction on entry, the R with the best equivalents on return; scale: the factor
// that brings MapAmplitude onto ModelFcalc.
void ChooseBestEquivalents(int n, float& r, float& scale);
// Releases the three arrays.
void ReleaseEquivalentMeasurements();

// The equivalents lists released and their counts and switch back to their definitions.
void ResetBestEquivalents();

}  // namespace ket
