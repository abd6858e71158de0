// Pseudo-translation: detection of index periodicities among the strong reflections, and the
// statistics of a catalogue of index classes against E^2 of the working reflections.
#pragma once

#include <string>
#include <vector>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kPseudoClassListSize = 10;

// The classes listed by the last analysis, in listing order, with their in-class mean E^2.
struct PSEUDO_TRANSLATION_CLASS_LIST {
  int Count = 0;
  FixedArray<int, kPseudoClassListSize> Classes;
  FixedArray<float, kPseudoClassListSize> MeanE2;
};
extern PSEUDO_TRANSLATION_CLASS_LIST PseudoTranslationClassList;
extern float PseudoTranslationFraction;
extern float PseudoTranslationFitSlope;
extern float PseudoTranslationFitIntercept;
extern int PseudoTranslationLowResolutionFlag;  // 1 on the low-resolution repeat of the analysis
extern float OptimisationHighResolution;        // working resolution limits d (Angstrom)
extern float OptimisationLowResolution;
extern int LaueTypeCode;  // 1 .. 6 as the crystal family
extern int GraphWindowMode;

// --- detection ---
constexpr int kDetectionStoreSize = 6;
struct PSEUDO_DETECTION_STORE {
  int Count = 0;
  FixedArray<int, 5, kDetectionStoreSize> Conditions;  // a, b, c, N, floor(1e6 f)
};
// Least common multiple of three positive integers by trial division.
void LeastCommonMultiple(int i, int j, int k, int& result);
// flag 0 when the largest d of 9 .. 1 dividing all three integers is at least 2 and a multiple
// of value, else 1.
void CommonDivisorTest(int a, int b, int c, int value, int& flag);
// Detected conditions (a, b, c, N), in store order, of the selected strong reflections.
void DetectPseudoTranslation(int lattice_type, float threshold, int& examined,
                             std::vector<FixedArray<int, 4>>& detected);

// --- statistics ---
// The report text of a class's conditions (36 characters).
std::string ClassConditionText(int class_number);
// The whole analysis; see the report section it writes.
void PseudoTranslationStatistics(float& slope, float& intercept, float& spare, float& q, float& p, int& selected);

// The class list, the fit and the optimisation settings back to their definitions.
void ResetPseudoTranslationStats();

}  // namespace ket
