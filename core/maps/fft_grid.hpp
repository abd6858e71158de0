// The one current FFT grid of the run and its choice, and the cached FFT plans bound to the map
// arrays.
#pragma once

#include <array>

#include <fftw3.h>

namespace ket {

struct FFT_GRID_SIZE_TYPE {
  int nx = 0;
  int ny = 0;
  int nz = 0;
};
// The grid the next FFT works on.
extern FFT_GRID_SIZE_TYPE FFTGridSize;
// Grid spacing in Angstrom; a negative value asks ChooseFFTGrid for the fixed spacing |value|.
extern float MapGridSpacing;
// 1 spacing d/3, 2 spacing 0.5 A, 3 spacing d/2, anything else the default rule.
extern int MapSamplingMode;

// Switches of the phasing set-up and data statistics that the default spacing rule reads. Their
// subsystems set them; until they run the values below hold.
struct FFT_GRID_SWITCHES_TYPE {
  float effective_resolution = 0.0f;  // resolution corrected for completeness, A
  float completeness = 1.0f;          // fraction of reflections measured, at most 1
  int low_resolution = 0;             // low-resolution phasing switch
  int strategy = 0;                   // solving-strategy switch
  int free_lunch = 0;                 // Free Lunch switched on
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

// Chooses the grid from the spacing rule (and, for derivative data, from the resolution and the
// space group's translations) and sets MapGridSpacing. For anomalous or derivative data the
// resolution is taken from s2max and stored back as the data resolution.
void ChooseFFTGrid();
// The same on given inputs; returns the chosen grid and spacing.
void ChooseFFTGridFrom(FFTGridInputs& inputs, float& spacing, int sampling_mode, FFT_GRID_SIZE_TYPE& grid);
// Grid from the resolution d compatible with the space group's translations.
void CheckGridSymmetry(const float& d);
FFT_GRID_SIZE_TYPE GridFromResolution(const FFTGridInputs& inputs, float d);
// The cheapest number with prime factors 2, 3, 5, 7 and 11 only, a multiple of m and at least l;
// 0 when there is none.
int BestSymmetryGridNumber(const int& l, const int& m);
// A grid number along one axis from the spacing: at least 2 hmax + 1, factors 2, 3 and 5 only,
// even along c.
int GridNumberFromSpacing(float edge, float spacing, int max_index, bool even);

// The FFT plans, three pairs (synthesis, analysis): pair 1 bound to the first map grid, pair 2 to
// the second, pair 3 to the difference-density map. A null synthesis handle means the pair does
// not exist.
struct FFT_PLAN_CACHE_TYPE {
  std::array<fftwf_plan, 3> synthesis{};
  std::array<fftwf_plan, 3> analysis{};
};
extern FFT_PLAN_CACHE_TYPE FFTPlanCache;

// Destroys both plans when the synthesis handle is not null; clears both handles.
void DestroyFFTPlanPair(fftwf_plan& synthesis, fftwf_plan& analysis);
// Destroys every cached plan pair and clears the handles.
void DestroyCachedFFTPlans();
// Number of plan pairs that exist now.
int CachedFFTPlanPairCount();

}  // namespace ket
