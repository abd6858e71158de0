// The summary of the reflection input in the output file: rejections, counts, index and resolution
// range, completeness and effective resolution, merging agreement, systematic absences and the
// tables by resolution shell. It also sets the resolution limits from the range actually read.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

extern int ExpectedReflectionCount;   // lattice points inside the sphere of radius 1/dmin
extern int SphereReflectionCount;     // points of the full sphere that the data cover
extern float DataCompleteness;
extern float EffectiveResolution;
extern float MergedRint;              // Rint of the merged data, 0 when not merged
extern int SummaryEntriesRead;        // copy of the entries read
extern FixedArray<int, 11, 2> AbsenceSigmaTable;  // number and percentage per sigma level

// Mode 1 does nothing; other modes print the summary and hand the mode to
// PrintResolutionDistribution.
void PrintReflectionInputSummary(int mode);
// The Rint tables, then the completeness table: short form for mode 0, long form for mode 2.
void PrintResolutionDistribution(int mode);

// The summary values back to their definitions.
void ResetReflectionSummary();

}  // namespace ket
