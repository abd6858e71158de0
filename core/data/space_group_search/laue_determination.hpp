// Laue class of the data: by the agreement of equivalent reflections (R-int) over every
// crystal-system setting the cell allows (electron data), or, within the cell's crystal system,
// from normalised intensities recomputed with each class's own Wilson statistics.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kMaxSettings = 9;

extern int numsys;                                  // settings tested
extern FixedArray<int, kMaxSettings> msysord;       // their setting codes, in test order
extern int CellCrystalSystemCode;                   // the cell's crystal-system code
extern FixedArray<float, kMaxSettings, 5> RintSys;  // percent; 99.99 when it cannot be computed
extern FixedArray<std::string, kMaxSettings, 5> LaueChoiceNames;  // 20 characters
extern FixedArray<int, kMaxSettings, 5> LaueNRefl;
extern FixedArray<std::string, 5> LaueClassShortName;
extern FixedArray<float, 5> LaueMeanE;

// s3 / s2^(3/2) over the species of the cell content (n atoms in the cell, atomic number z), the
// moment ratio the Wilson statistics read.
void ComputeAtomMomentRatio();
void WilsonStatisticsForClass(int& status);
void DetermineLaueClass(int mode);
void DetermineLaueClassFromE(int mode);

// The Laue settings and their statistics back to their definitions.
void ResetLaueDetermination();

}  // namespace ket
