#include "core/data/normalisation/shell_statistics.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/run_state_reset.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/reflections/unobserved.hpp"
#include "core/data/normalisation/working_set.hpp"

namespace ket {

SHELL_STATISTICS ShellStatistics;

namespace {
int SavedReflectionCount = 0;
int SavedExtendedCount = 0;
}  // namespace

void ReflectionShellStatistics(int mode, float data_resolution, float dmin) {
  SHELL_STATISTICS& st = ShellStatistics;
  const float expected_to_data = st.ExpectedToDataResolution;  // kept from the mode-1 call
  st = SHELL_STATISTICS();
  st.ExpectedToDataResolution = expected_to_data;
  float c = 0.0f;
  if (mode == 0) {
    c = data_resolution;
  } else if (mode == 1) {
    SavedReflectionCount = nrefl;
    SavedExtendedCount = ExtendedReflectionCount;
    nrefl -= ExtendedReflectionCount;
    ExtendedReflectionCount = 0;
    c = data_resolution;
  } else if (mode == 2) {
    nrefl = SavedReflectionCount;
    ExtendedReflectionCount = SavedExtendedCount;
    c = std::min(dmin, data_resolution);
  }

  for (int s = 1; s <= 25; ++s) ShellCountTable(1, s) = 0;
  FixedArray<float, 25> sum_f, sum_ratio;
  FixedArray<int, 25> above;
  float total_f = 0.0f;
  float total_ratio = 0.0f;
  float total_i_ratio = 0.0f;
  int total_above = 0;
  int count = 0;
  bool i_ratio_available = true;
  const int used = nrefl - ExtendedReflectionCount;
  int n = 0;
  for (int r = 1; r <= WorkBlocksFor(nrefl) && n < used; ++r) {
    ReadWorkBlock(r);
    for (int e = 1; e <= RecordsPerBlock && n < used; ++e) {
      ++n;
      const float f = WorkWordReal(e, 4);
      if (f < 0.0f) continue;
      const float sigma = WorkWordReal(e, 5);
      const float sigma_i = WorkWordReal(e, 8);
      if (sigma_i > 0.0f) total_i_ratio += WorkWordReal(e, 7) / sigma_i;
      else i_ratio_available = false;
      if (sigma <= 0.0f) i_ratio_available = false;
      const float ratio = sigma > 0.0f ? f / sigma : 0.0f;
      const bool strong = f > 4.0f * sigma;
      total_f += f;
      total_ratio += ratio;
      if (strong) ++total_above;
      ++count;
      const int s = ShellOfSpacing(0.5f / std::sqrt(WorkWordReal(e, 3)));
      if (s == 0) continue;
      sum_f(s) += f;
      sum_ratio(s) += ratio;
      if (strong) ++above(s);
      ++ShellCountTable(1, s);
    }
  }
  // Without reflections the means are those of an empty set: 0, and -1 for I/sigma(I).
  const float n_all = static_cast<float>(std::max(count, 1));
  st.MeanIOverSigma = i_ratio_available && count > 0 ? total_i_ratio / n_all : -1.0f;
  st.TotalMeanF = total_f / n_all;
  st.TotalMeanFOverSigma = total_ratio / n_all;
  st.TotalPercentAbove4Sigma = 100.0f * static_cast<float>(total_above) / n_all;
  for (int s = 1; s <= 24; ++s) {
    const int k = ShellCountTable(1, s);
    if (k > 0) {
      st.MeanF(s) = sum_f(s) / static_cast<float>(k);
      st.MeanFOverSigma(s) = sum_ratio(s) / static_cast<float>(k);
      st.PercentAbove4Sigma(s) = 100.0f * static_cast<float>(above(s)) / static_cast<float>(k);
    } else {
      st.MeanF(s) = st.MeanFOverSigma(s) = st.PercentAbove4Sigma(s) = -99.99f;
    }
  }

  st.ShellCount = 1;
  for (int s = 1; s <= 24; ++s)
    if (unobserved::ShellLimits(s) > c) ++st.ShellCount;
  for (int s = 1; s <= st.ShellCount; ++s) {
    const int observed = ShellCountTable(1, s);
    const int missing = ShellCountTable(2, s);
    const int generated = ShellCountTable(4, s);
    st.Expected(s) = observed + (mode == 1 ? generated : missing);
    if (st.Expected(s) > 0) {
      const float expected = static_cast<float>(st.Expected(s));
      st.Completeness(s) = static_cast<int>(std::lround(100.0f * static_cast<float>(observed) / expected));
      st.Generated(s) = static_cast<int>(std::lround(100.0f * static_cast<float>(ShellCountTable(3, s)) / expected));
    }
    st.TotalExpected += static_cast<float>(st.Expected(s));
    st.TotalObserved += static_cast<float>(observed);
    st.TotalMissing += static_cast<float>(missing);
    st.TotalGenerated += static_cast<float>(ShellCountTable(3, s));
  }
  if (mode == 1) st.ExpectedToDataResolution = st.TotalExpected;
  st.Resolution = c;
}

namespace {
const StartValue kStartValues[] = {ShellStatistics, SavedReflectionCount, SavedExtendedCount};
}  // namespace

void ResetShellStatistics() { RestoreStartValues(kStartValues); }

}  // namespace ket
