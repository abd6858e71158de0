// The current FFT grid: the grid that the next map transform works on. The grid choosers set it;
// procedures that work on a map of another grid write their own numbers and put the old ones back.
// Also the choice of the grid and the cached FFT plans bound to the map arrays.
#pragma once

#include <array>

#include "core/maps/grid_choice.hpp"

namespace ket {

struct FFT_GRID_SIZE_TYPE {
  int nx = 0;  // grid points along a
  int ny = 0;  // along b
  int nz = 0;  // along c
};
extern FFT_GRID_SIZE_TYPE FFTGridSize;

// Number of points of the current grid, nx ny nz, in 64 bits so that a large grid cannot wrap;
// 0 when any number is below 1.
long FFTGridPointCount();
// The three numbers as extents of a 0-based grid (0 .. n-1 along each axis).
std::array<long, 3> FFTGridExtents();

// Grid spacing in Angstrom; a negative value asks ChooseFFTGrid for the fixed spacing |value|.
extern float MapGridSpacing;

// Switches of the phasing set-up and data statistics that the default spacing rule reads. Their
// subsystems set them; until they run the values below hold.
struct FFT_GRID_SWITCHES_TYPE {
  float effective_resolution = 0.0f;  // resolution corrected for completeness, A
  float completeness = 1.0f;          // fraction of reflections measured, at most 1
  int low_resolution = 0;             // low-resolution phasing switch
  int strategy = 0;                   // solving-strategy switch
  int free_lunch = 0;                 // Free Lunch switched on
  int grid_from_resolution = 0;       // the factored chooser takes the grid from the resolution
};
extern FFT_GRID_SWITCHES_TYPE FFTGridSwitches;
constexpr float kEffectiveResolutionThreshold = 1.59f;

// Everything one choice reads, gathered from the run records.
struct FFTGridInputs {
  std::array<float, 3> edges{};    // a, b, c in A
  float resolution = 0.0f;         // d in A
  float s2max = 0.0f;              // largest (sin theta / lambda)^2
  std::array<int, 3> max_index{};  // hmax, kmax, lmax
  float effective_resolution = 0.0f;
  float completeness = 1.0f;
  int low_resolution = 0;
  int strategy = 0;
  int size_class = 1;
  int data_kind = 0;  // 0 ordinary, 1 anomalous, 2 derivative
  int free_lunch = 0;
  // Nearest integers of 1/t for every nonzero translation component, per axis (the divisors).
  std::array<int, 3> divisors{2, 2, 2};
};
FFTGridInputs CurrentFFTGridInputs();

// The same on given inputs; returns the chosen grid and spacing.
void ChooseFFTGridFrom(FFTGridInputs& inputs, float& spacing, int sampling_mode, FFT_GRID_SIZE_TYPE& grid);
// The chooser of the translation search and Free Lunch: from the resolution when the switch says
// so, else from MapGridSpacing (raised by 0.02 while nx exceeds 300) and then from the resolution;
// writes the neighbour offsets of PeakSearchMetric.
void ChooseFFTGridFactored();

// The metric of the peak search: the direct metric tensor of the working cell, the per-axis merge
// limits (fractions of the edges) and the 19 offsets of a grid point's block neighbourhood.
struct PEAK_SEARCH_METRIC_TYPE {
  std::array<std::array<float, 3>, 3> metric{};
  std::array<float, 3> merge_limits{};
  std::array<std::array<int, 3>, 19> offsets{};
};
extern PEAK_SEARCH_METRIC_TYPE PeakSearchMetric;
// Spacing d/3, the metric with a minimum peak separation of 0.85 A, and its square in the
// argument.
void SetScaledCellMetric(float& separation_squared);

// Grid from the resolution d compatible with the space group's translations.
void CheckGridSymmetry(const float& d);
FFT_GRID_SIZE_TYPE GridFromResolution(const FFTGridInputs& inputs, float d);
// The cheapest number with prime factors 2, 3, 5, 7 and 11 only, a multiple of m and at least l;
// 0 when there is none.
int BestSymmetryGridNumber(const int& l, const int& m);
// A grid number along one axis from the spacing: at least 2 hmax + 1, factors 2, 3 and 5 only,
// even along c.
int GridNumberFromSpacing(float edge, float spacing, int max_index, bool even);

// The grid, its spacing, switches and peak-search metric back to their definitions.
void ResetFFTGrid();

}  // namespace ket
