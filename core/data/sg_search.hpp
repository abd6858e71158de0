// Work state of one space-group determination that the ranking and the extinction tests read.
// Stand-in declarations until the search driver's module lands; names and shapes are the driver's.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kCandidateSystemRows = 9;

// Row per candidate crystal-system setting: columns 1-5 Laue-class probabilities, 6 the
// crystal-system code as a real (0 or less: not ranked), 7 the prior exponent 1/(m+1).
extern FixedArray<float, kCandidateSystemRows, 7> ProbSys;
extern int numsysEle;         // filled rows of ProbSys
extern int kfin;              // running index of the candidate being ranked
extern int CurrentSystemRow;  // ProbSys row being ranked
extern FixedArray<float, 5> LaueClassProb;
extern float CoverageThreshold;
constexpr int SpgReportUnit = 36;

}  // namespace ket
