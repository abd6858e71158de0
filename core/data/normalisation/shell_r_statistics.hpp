// Agreement of the observed amplitudes of the working list with the calculated amplitudes beside
// them: R = 100 sum |Fo - k Fc| / sum Fo overall and by intervals of amplitude, of Fo/sigma and
// of resolution, and the ratio sum Fc / sum Fo in five resolution shells.
#pragma once

#include <span>

#include "core/base/arrays.hpp"

namespace ket {

// Settings of the breakdowns (the data keyword "stat" replaces them, in this order).
struct R_STATISTICS_SETTINGS {
  int StatShellCount = 10;          // each breakdown's range is divided into this many steps
  float StatTopFraction = 0.01f;    // share of the reflections above the first amplitude interval
  float StatTopSignal = 10.0f;      // Fo/sigma above which the first signal row counts
  float StatTopResolution = 10.0f;  // d (Angstrom) above which the first resolution row counts
};
extern R_STATISTICS_SETTINGS RStatisticsSettings;

// 100 sum Fc / sum Fo in five resolution shells of equal count; element 6 over all reflections.
struct SHELL_RATIO_TABLE {
  int ShellsUsed = 0;
  FixedArray<float, 5> ShellLow;   // smallest s^2 of the shell
  FixedArray<float, 5> ShellHigh;  // largest s^2 of the shell
  FixedArray<float, 6> ShellReflections;
  FixedArray<float, 6> ShellRatio;
};
extern SHELL_RATIO_TABLE ShellRatioTable;

// The report of R by amplitude, Fo/sigma and resolution for working reflections 1 .. n (output
// file), and the resolution-based scale table (standard output).
void StatErre_perShell(int& n);
// Fills ShellRatioTable from working reflections 1 .. n.
void FcFoRatioPerShell(int& n);

// The same five-range statistics for the g merged groups of equivalents, for the merging's second
// Rint table: the ranges by d (range 1 the smallest d), each with its least and greatest d, its
// number of groups and 100 sum D / sum S; element 6 over all groups. d, s and dev hold per group
// its spacing, the sum of the member amplitudes and the sum of their deviations from the mean.
void MergeRPerShell(int& g, std::span<const float> d, std::span<const float> s, std::span<const float> dev,
                    SHELL_RATIO_TABLE& table);

// The R statistics settings and the ratio table back to their definitions.
void ResetShellRStatistics();

}  // namespace ket
