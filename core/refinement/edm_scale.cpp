#include "core/refinement/edm_scale.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "core/refinement/reflection_count.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

float EdmScaleFactor = 0.0f;
float EdmTemperatureFactor = 0.0f;
float MolecularVolumeFraction = 1.0f;

namespace {

constexpr int kIntervals = 18;
// Resolution limits (Angstrom) and the tabulated r.m.s. density fluctuation of each interval.
constexpr float kLimits[kIntervals + 1] = {999.0f, 10.0f, 8.0f, 7.0f, 6.0f, 5.0f, 4.5f, 4.0f, 3.6f, 3.3f,
                                           3.0f,   2.8f,  2.6f, 2.4f, 2.2f, 2.0f, 1.8f, 1.6f, 1.5f};
constexpr float kProfile[kIntervals] = {0.076f, 0.107f, 0.121f, 0.143f, 0.200f, 0.248f, 0.316f, 0.375f, 0.427f,
                                        0.476f, 0.512f, 0.552f, 0.599f, 0.654f, 0.718f, 0.783f, 0.850f, 0.890f};
constexpr int kShellClose = 26;
constexpr float kProteinDensity = 0.43f;
constexpr float kSolventDensity = 0.32f;

struct Shells {
  int count = 0;
  float limit[kIntervals + 1] = {};  // D_j
  float profile[kIntervals + 1] = {};
  float sum_x[kIntervals + 1] = {}, n[kIntervals + 1] = {}, sum_f2[kIntervals + 1] = {};

  int Of(float x) const {
    for (int j = 1; j < count; ++j) {
      if (x < 1.0f / (limit[j] * limit[j])) return j;
    }
    return count;
  }
  void Accumulate(bool observed) {
    std::fill(std::begin(sum_x), std::end(sum_x), 0.0f);
    std::fill(std::begin(n), std::end(n), 0.0f);
    std::fill(std::begin(sum_f2), std::end(sum_f2), 0.0f);
    const float m = SymmetryData.LatticeMultiplicity;
    for (int i = 1; i <= nrefl; ++i) {
      const float f = observed ? Fobs(i) : MapAmplitude(i);
      if (f <= 0.0f) continue;
      const float x = 4.0f * ReflectionS2(i);
      const int j = Of(x);
      sum_x[j] += x;
      n[j] += 1.0f;
      sum_f2[j] += f * f / (Epsilon(i) * m);
    }
  }
};

}  // namespace

void EstimateScaleAndBForEdm() {
  // 1. Shells of at least 26 reflections, closed at the limits of the table.
  Shells sh;
  int running = 0;
  for (int t = 1; t <= kIntervals; ++t) {
    const float lo = 1.0f / (kLimits[t - 1] * kLimits[t - 1]), hi = 1.0f / (kLimits[t] * kLimits[t]);
    for (int i = 1; i <= nrefl; ++i) {
      const float x = 4.0f * ReflectionS2(i);
      if (x >= lo && x < hi && Fobs(i) >= 0.0f) ++running;
    }
    if (running >= kShellClose) {
      ++sh.count;
      sh.limit[sh.count] = kLimits[t];
      sh.profile[sh.count] = kProfile[t - 1];
      running = 0;
    }
  }
  const int ns = sh.count;

  // 4. Expected intensities of the crystal in each shell.
  const float p = MolecularVolumeFraction, q = 1.0f - p;
  const float rho = kProteinDensity * p + kSolventDensity * q;
  const float volume = CellMetric.Volume;
  const float nsym = static_cast<float>(SymmetryData.PointOperatorCount);
  const float m = SymmetryData.LatticeMultiplicity;
  float cumulative_n[kIntervals + 1] = {}, cumulative_s[kIntervals + 1] = {}, expected_n[kIntervals + 1] = {},
                                  expected_t[kIntervals + 1] = {};
  for (int j = 1; j <= ns; ++j) {
    const float y = sh.profile[j];
    const float e = (y * y + (kProteinDensity - rho) * (kProteinDensity - rho)) * p +
                    (y * y / 10.0f + (kSolventDensity - rho) * (kSolventDensity - rho)) * q;
    float d = sh.limit[j];
    cumulative_n[j] = static_cast<float>(CountUniqueReflections(d));
    cumulative_s[j] = e * volume * volume / (2.0f * nsym * m);
  }
  for (int j = ns; j >= 1; --j) {
    expected_n[j] = j > 1 ? cumulative_n[j] - cumulative_n[j - 1] : cumulative_n[j];
    expected_t[j] = j > 1 ? cumulative_s[j] - cumulative_s[j - 1] : cumulative_s[j];
  }

  // 5-6. Observed sums and, on the first call of the run, the fit.
  sh.Accumulate(true);
  if (EdmScaleFactor <= 0.0f) {
    float s2_max = 0.0f;
    for (int i = 1; i <= nrefl; ++i) s2_max = std::max(s2_max, ReflectionS2(i));
    if (s2_max <= 0.0f || 0.5f / std::sqrt(s2_max) > 6.0f) {
      WriteListDirected(OutputUnit, {std::string_view("Calc. Sc & Bt - insufficent resolution:")});
      FatalStop("");
    }
    LINE_FIT_SUMS fit;
    for (int j = 1; j <= ns; ++j) {
      if (std::lround(expected_n[j]) == 0 || std::lround(sh.n[j]) == 0) continue;
      const float x = sh.sum_x[j] / sh.n[j];
      const float y = std::log(sh.sum_f2[j] / sh.n[j]) - std::log(expected_t[j] / expected_n[j]);
      fit.Add(1.0f, x, y);
    }
    float a = 0.0f, b = 0.0f;
    // Fewer than two shells leave the line undefined: the Wilson values serve instead.
    if (fit.Solve(a, b)) {
      if (EdmScaleFactor == 0.0f) EdmTemperatureFactor = -2.0f * b;
      EdmScaleFactor = std::exp(-a);
    } else {
      EdmTemperatureFactor = -1.0f;
    }
    if (EdmTemperatureFactor < 0.0f) {
      EdmTemperatureFactor = OverallB;
      EdmScaleFactor = OverallScale;
    }
  }

  // 7-8. Absolute-scale amplitudes.
  const float root_k = std::sqrt(EdmScaleFactor);
  for (int i = 1; i <= nrefl; ++i) {
    MapAmplitude(i) = root_k * std::exp(4.0f * ReflectionS2(i) * EdmTemperatureFactor / 4.0f) * Fobs(i);
  }
  sh.Accumulate(false);
}

namespace {
const StartValue kStartValues[] = {EdmScaleFactor, EdmTemperatureFactor, MolecularVolumeFraction};
}  // namespace

void ResetEdmScale() { RestoreStartValues(kStartValues); }

}  // namespace ket
