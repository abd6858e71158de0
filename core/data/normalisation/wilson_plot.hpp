// The Wilson plot: puts the observed amplitudes of the working reflections on an absolute scale
// (AbsoluteScale K, |F_abs|^2 = K |F_obs|^2, kept in the run parameters as OverallScale) with
// the overall temperature factor OverallB, and leaves E^2 of every reflection in Eobs.
// rho = (sin(theta)/lambda)^2 throughout.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kScatteringSumPoints = 560;  // s = 0.00 .. 5.59 in steps of 0.01
constexpr int kWilsonShellSlots = 30;
constexpr int kWilsonMaxPoints = 29;

// Sum over the cell content of n_j f_j(s)^2 at s = (i - 1) 0.01: column 1 from a working copy of
// the counts, column 2 from the counts themselves (the one interpolated).
extern FixedArray<float, kScatteringSumPoints, 2> ScatteringSumTable;

// The fitted plot, kept for the graph and for the procedures that take its points as their
// resolution shells.
struct WILSON_PLOT_DATA {
  int PointCount = 0;
  FixedArray<float, kWilsonMaxPoints> MeanRho;
  FixedArray<float, kWilsonMaxPoints> MeanIntensity;  // mean F^2 / (eps c)
  FixedArray<float, kWilsonMaxPoints> Debye;          // ln of the mean of max(0, q)
  FixedArray<float, kWilsonMaxPoints> Wilson;         // ln of the mean of q
  FixedArray<int, kWilsonMaxPoints> Count;            // merged multiplicity-weighted count
  float Slope = 0.0f;
  float Intercept = 0.0f;
  float FirstPassScale = 0.0f;
  int ShellsLeft = 0;  // 1 when a usable shell was left after trimming the top shells
};
extern WILSON_PLOT_DATA WilsonPlotData;

// Nonzero while a density-modification procedure works on the data: the rho range is recomputed
// and only reflections with F >= 0 enter the shells.
extern int DensityModificationActive;
// Square root of the first-pass scale of electron data (1 otherwise).
extern float ElectronScaleFactor;
// A negative fitted B, kept for later reports before it is replaced by 0.001.
extern float NegativeOverallB;
// The run's second output unit (46); written only while it is open.
extern int SecondOutputUnit;

// quiet 0: a normal call with messages and error boxes; nonzero: a quiet call by another
// procedure. status is left as it was on success and set to -1 on failure.
void ComputeWilsonPlot(int& quiet, int& status);

// Sums of a weighted least-squares straight line y = a + b x (single precision, as the plots
// take them).
struct LINE_FIT_SUMS {
  float Sn = 0.0f, Sx = 0.0f, Sxx = 0.0f, Sy = 0.0f, Sxy = 0.0f;
  void Add(float w, float x, float y) {
    Sn += w;
    Sx += w * x;
    Sxx += w * x * x;
    Sy += w * y;
    Sxy += w * x * y;
  }
  float Determinant() const { return Sn * Sxx - Sx * Sx; }
  // Intercept and slope; false (nothing written) when the determinant is 0.
  bool Solve(float& intercept, float& slope) const {
    const float d = Determinant();
    if (!(d > 0.0f || d < 0.0f)) return false;
    intercept = (Sxx * Sy - Sx * Sxy) / d;
    slope = (Sn * Sxy - Sx * Sy) / d;
    return true;
  }
};

// B and K of density modification's estimate (the observed intensities against those expected of
// a protein crystal of this cell), with the index grid of the data's largest indices.
void ExpectedIntensityScale(float& b_factor, float& scale);

// Sigma(s) = sum of n_j f_j^2 at rho by quadratic interpolation in column 2 of the table.
float ExpectedIntensity(float rho);

// The Wilson plot, its scattering table and its switches back to their definitions.
void ResetWilsonPlotData();

}  // namespace ket
