// Statistics of the normalised amplitudes E: the low-angle correction of a crystal with much
// disordered solvent, the per-shell renormalisation that forces <E^2> = 1 in every resolution
// shell, and the distribution statistics of the final listing.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// <E^2> in nine overlapping windows below the low-angle limit: resolution from (d_from), to
// (d_to), mean E^2.
struct LOW_ANGLE_SHELL_TABLE {
  FixedArray<float, 30> DFrom;
  FixedArray<float, 30> DTo;
  FixedArray<float, 9> MeanE2;
};
extern LOW_ANGLE_SHELL_TABLE LowAngleShellTable;
// The print level that the last statistics call received.
extern int CurrentPrintLevel;

// Divides the E of the measured reflections inside the low-angle limit (LowAngleLimit, d in
// Angstrom) by 1 - a exp(-b s^2), (a, b) chosen on a 4 x 4 grid so that their multiplicity-weighted
// <E^2> comes closest to 1.
void CorrectBassoTeta(int& level);
// Fills the table; flag 1 when a window has <E^2> above 1.5; status -1 when no measured
// reflection lies inside the limit (nothing else changes then). Sets the Wilson shell count to 9.
void LowResolutionEStatistics(LOW_ANGLE_SHELL_TABLE& table, int& flag, int& level, int& status);

// Renormalises the E in QCopyB (s^2 in QCopyA) of entries 1 .. shell_vectors::NreflDim so that the unweighted
// <E^2> of every shell of equal count, ordered by d, is 1. mode 1-4 names the amplitudes in the
// banner (Eobs, Epub (nrefl), Epub (numGen), Ecal) printed with DebugOutput 1.
void EStatisticsPerShell(int& mode);
// Orders entries 1 .. shell_vectors::NreflDim by ReflResolution (d) and cuts them into NShell
// shells of equal count, the last taking the rest: ReflSortOrder, ReflSortKey, ReflShell and
// ShellLimits.
void SortReflectionsIntoShells();

// The record of the final statistics of the E values.
struct E_DISTRIBUTION_STATS {
  float TotalWeight = 0.0f;
  FixedArray<int, 10> ShellCount;
  FixedArray<float, 10> ShellMeanE2;
  FixedArray<float, 10> Averages;  // |E|, E^2, |E|^3, E^4, |E|^5, E^6, |E^2-1|, (E^2-1)^2, (E^2-1)^3, |E^2-1|^3
  FixedArray<float, 25> ZHistogram;
  FixedArray<float, 25> ZCumulative;
  FixedArray<int, 25> EHistogram;  // from the top: entry b = number with |E| >= 0.1 b
  float HalvesRatio = 0.0f;
};
extern E_DISTRIBUTION_STATS EDistributionStats;
// 1 when the observed <|E|> is below the hypercentric 0.718.
extern int HypercentricFlag;

// Prints the "Final statistics section" for the measured reflections (Eobs = |E|), refreshes
// their Multiplicity and leaves their |E| sorted into decreasing order in QCopyB. mode 1 or 2
// (E as computed, or after the shell renormalisation) recompute the same.
void EDistributionStatistics(int& mode);

// The E statistics and their settings back to their definitions.
void ResetEStatistics();

}  // namespace ket
