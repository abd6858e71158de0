// Merohedral twinning tests of the space-group search, for tetragonal, trigonal/hexagonal and
// cubic cells. The perfect-twin test prints the second moment <I^2>/<I>^2 of the intensities per
// resolution shell (2 untwinned acentric, 1.5 perfect twin). The partial test pairs every general
// reflection with its partner under each twin law of a simulated Laue group and estimates the twin
// fraction from H = |I1 - I2| / (I1 + I2): alpha = 1/2 - <H> and 1/2 - sqrt(3 <H^2>) / 2.
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/rint.hpp"

namespace ket {

constexpr int kMaxTwinLaws = 10;
constexpr int kTwinLawTextLength = 15;
constexpr int kTrueLaueGroupTextLength = 25;

// Twin laws of the current simulated group: partner t = T h, h a column vector.
extern int TwinLawCount;
extern FixedArray<int, kMaxTwinLaws, 3, 3> TwinLawMatrix;
extern FixedArray<int, kMaxLaueClasses> GeneralReflectionCount;

// What the partial test found for each law of the last group tested.
struct TWIN_LAW_STATISTICS {
  int PairsFound = 0;
  int PairsConsidered = 0;
  float MeanH = 0.0f;
  float MeanH2 = 0.0f;
  float TwinFraction = 0.0f;
  float Spread = 0.0f;
};
extern FixedArray<TWIN_LAW_STATISTICS, kMaxTwinLaws> TwinLawStatistics;

// Second moments of the last perfect-twin test: mean of the shell ratios and the whole-range ratio.
extern float ShellSecondMomentMean;
extern float WholeRangeSecondMoment;

// Number of resolution shells for n reflections: n/200, at least 10, at most 20.
int TwinShellCount(int n);

// store: at least nrefl rows; prints the perfect-twin table.
void TestPerfectTwinning(ReflectionStore& store);
// Laws of simulated group p for the current CrystalSystemCode (texts blank-padded to 15 and 25).
void SetTwinLaws(int p, FixedArray<std::string, kMaxTwinLaws>& law_texts,
                 FixedArray<std::string, kMaxTwinLaws>& group_texts);
// H statistics of every law of group p over the flagged store; prints the group's block.
void ReportTwinOperators(int p, ReflectionStore& store, IndexBox& box, Array<float>& pairs,
                         const FixedArray<std::string, kMaxTwinLaws>& law_texts,
                         const FixedArray<std::string, kMaxTwinLaws>& group_texts,
                         const FixedArray<int, kMaxLaueClasses>& general_counts, const ClassOperatorStore& ops);
// The twin section (families 5, 6 and 7 only).
void TestMerohedralTwinning(ReflectionStore& store, IndexBox& box, Array<float>& pairs, int mode);
// Allocates the work arrays, runs the twin section and frees them. mode: 1, the only one used.
void DetermineTwinning(int mode);

// The twin laws and their statistics back to their definitions.
void ResetTwinTests();

}  // namespace ket
