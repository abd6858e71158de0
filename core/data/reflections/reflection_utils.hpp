// Small services on reflection data: the check of one reflection's values as read, 1/d from the
// reciprocal metric, index limits extended to a resolution, the effective resolution for a reflection count, the guess of a reflection file's
// fixed format, the cell print with standard uncertainties, and the index ranges of the unique half
// of the reflection grid.
#pragma once

#include <string>

#include "core/crystal/cell_metric.hpp"

namespace ket {

// Largest magnitude taken for an observation or its sigma: the job squares amplitudes and sums
// the squares over a whole data set, which must stay within single precision for up to 1e8
// reflections. No measurement comes near it.
constexpr double kLargestObservation = 1.0e15;
// Largest magnitude taken for a phase in degrees: far beyond any phase a program writes, and
// within the integers that the phase becomes.
constexpr double kLargestPhase = 1.0e6;

// What makes one reflection as read unusable, in words for an error message that names the file
// and the line or row: an index, observation or sigma that is not a number or infinite, an index
// beyond the integer range, an observation, sigma or phase beyond the largest taken. Empty when
// the values can be taken. Indices are given as read (reals in MTZ columns and in free format),
// before they become integers; the observation is named as the data kind says (intensity or
// amplitude).
std::string ReflectionValueProblem(double h, double k, double l, double f, double sig, double phase = 0.0);

// 1/d = sqrt(h k l G* (h k l)^T) of the metric's reciprocal metric tensor.
float InvDSpacing(const CELL_METRIC_TYPE& metric, int h, int k, int l);
// Raises each limit of MaxIndex by the largest step (below 10000) along its axis for which the
// index with only that component still has 1/d^2 <= limit.
void RaiseIndexLimits(float inv_d_squared_limit);
// Raises each limit of MaxIndex to the largest index along its axis with 1/d^2 <= max(0.25, bound).
void ExtendIndexLimitsToResolution(float bound);
// The completeness values of the input summary for count independent reflections.
void ComputeEffectiveResolution(int count);
// Reads the first line of the file that does not begin with ">" and writes a fixed format that
// fits it (default "(3i4,2f8.2)" when the file cannot be opened or holds no such line; then the
// sigma flags are left alone). sigma_flag and SigmaLevel: 1 when a fifth field exists, else 0.
void GuessReflectionFormat(const std::string& file_name, std::string& format, int& sigma_flag);
// The format of one data line (at most its first 80 characters count): fields of leading blanks
// and one non-blank run; three index fields, then F and sigma with their decimals.
std::string GuessedFormatOfLine(std::string_view line, int& sigma_flag);
// The direct cell and the volume, with uncertainties when the first is above 1e-5.
void PrintCellWithSU();
// Index ranges of the unique half of the grid for the Laue type of the current group.
void HalfIndexRanges(int& hmin, int& hmax, int& kmin, int& kmax, int& lmin, int& lmax);

}  // namespace ket
