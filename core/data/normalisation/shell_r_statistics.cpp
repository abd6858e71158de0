#include "core/data/normalisation/shell_r_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/blocks/shell_vectors.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/data/normalisation/e_statistics.hpp"

namespace ket {

R_STATISTICS_SETTINGS RStatisticsSettings;
SHELL_RATIO_TABLE ShellRatioTable;

namespace {

constexpr float kLeastWeight = 1.0e-4f;


float D(int i) { return 0.5f / std::sqrt(ReflectionS2(i)); }

// Running sums of one breakdown.
struct Breakdown {
  float cum_w = 0.0f, cum_delta = 0.0f, r_cum = 0.0f;
  int cum_count = 0;
  bool cap = false;  // R above 100 is written as 100 (resolution breakdown)

  // Adds the reflections the selection takes; returns the count and writes the row when it is
  // not empty (always for the first row).
  template <class Select>
  void Row(const std::string& lead, int n, const std::vector<float>& w, const std::vector<float>& delta, Select select,
           bool first) {
    int count = 0;
    float sum_w = 0.0f, sum_delta = 0.0f;
    for (int i = 1; i <= n; ++i) {
      if (!select(i)) continue;
      ++count;
      sum_w += w[static_cast<std::size_t>(i)];
      sum_delta += delta[static_cast<std::size_t>(i)];
    }
    cum_w += sum_w;
    cum_delta += sum_delta;
    cum_count += count;
    float r = sum_w > 0.0f ? 100.0f * sum_delta / sum_w : (cap ? 101.0f : 0.0f);
    if (cum_w > 0.0f) r_cum = 100.0f * cum_delta / cum_w;
    if (cap) {
      if (count == 0) r = 0.0f;
      r = std::min(r, 100.0f);
      r_cum = std::min(r_cum, 100.0f);
    }
    if (count > 0 || first) {
      WriteListingLine(lead + EditF(r, 10, 3) + EditF(r_cum, 10, 3) + EditI(count, 10) + EditI(cum_count, 10));
    }
  }
};

// Shells of equal count by key, through the shell vectors; leaves ReflShell set.
void FiveShells(int n, const std::vector<float>& key) {
  shell_vectors::NreflDim = n;
  NShell = 5;
  AllocArrays(kAllocate);
  for (int i = 1; i <= n; ++i) ReflResolution(i) = key[static_cast<std::size_t>(i)];
  SortReflectionsIntoShells();
}

void ReleaseShells() {
  AllocArrays(kRelease);
}

void ResolutionScale(int n) {
  std::vector<float> key(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) key[static_cast<std::size_t>(i)] = D(i);
  FiveShells(n, key);
  FixedArray<int, 5> count;
  FixedArray<float, 5> d_min, d_max, sum_fo, sum_fc, scale, sum_scaled, sum_delta;
  d_min.fill(9999.0f);
  d_max.fill(-9999.0f);
  for (int i = 1; i <= n; ++i) {
    if (Weight(i) < kLeastWeight) continue;
    const int s = ReflShell(i);
    ++count(s);
    d_min(s) = std::min(d_min(s), D(i));
    d_max(s) = std::max(d_max(s), D(i));
    sum_fo(s) += Fobs(i);
    sum_fc(s) += CalcAmplitude(i);
  }
  for (int s = 1; s <= 5; ++s) scale(s) = sum_fo(s) > 0.0f ? sum_fc(s) / sum_fo(s) : 0.0f;
  float total_fc = 0.0f, total_scaled_fo = 0.0f;
  for (int i = 1; i <= n; ++i) {
    if (Weight(i) < kLeastWeight) continue;
    total_fc += CalcAmplitude(i);
    total_scaled_fo += scale(ReflShell(i)) * Fobs(i);
  }
  const float q = total_scaled_fo > 0.0f ? total_fc / total_scaled_fo : 0.0f;
  float all_fo = 0.0f, all_delta = 0.0f;
  int used = 0;
  for (int i = 1; i <= n; ++i) {
    if (Weight(i) < kLeastWeight) continue;
    const int s = ReflShell(i);
    const float fo = q * scale(s) * Fobs(i);
    const float delta = std::abs(CalcAmplitude(i) - fo);
    sum_scaled(s) += fo;
    sum_delta(s) += delta;
    all_fo += fo;
    all_delta += delta;
    ++used;
  }
  auto r_of = [](float delta, float fo) { return fo > 0.0f ? 100.0f * delta / fo : 0.0f; };
  UnitWriteLine(kStandardOutput, "");
  UnitWriteLine(kStandardOutput, " Resolution based scale: R% = " + EditF(r_of(all_delta, all_fo), 8, 2));
  UnitWriteLine(kStandardOutput,
                std::string("          Shell    Number        sum(Fo)        sum(Fc)     ") + "Scale    R%");
  for (int s = 1; s <= 5; ++s) {
    UnitWriteLine(kStandardOutput, EditI(s, 5) + ")" + EditF(d_min(s), 6, 2) + EditF(d_max(s), 6, 2) +
                                       EditI(count(s), 7) + EditF(sum_scaled(s), 15, 3) + EditF(sum_fc(s), 15, 3) +
                                       EditF(scale(s), 10, 3) + EditF(r_of(sum_delta(s), sum_scaled(s)), 8, 2));
  }
  UnitWriteLine(kStandardOutput,
                "            All   " + EditI(used, 7) + std::string(40, ' ') + EditF(r_of(all_delta, all_fo), 8, 2));
  ReleaseShells();
}

}  // namespace

void StatErre_perShell(int& n) {
  const R_STATISTICS_SETTINGS& set = RStatisticsSettings;
  const int steps = std::max(1, set.StatShellCount);
  float fc_total = 0.0f;
  for (long i = 1; i <= CalcAmplitude.size(); ++i) fc_total += CalcAmplitude(i);
  if (fc_total < 0.001f && KnownPhasesMode > 0) {
    WriteListDirected(OutputUnit,
                      {std::string_view("Subroutine StatErre_perShell:      *** Fcalc not available! ***")});
    return;
  }
  WriteListingLine("");
  WriteListingLine("      ---  STATISTICHE  su  Rf %  ---");
  if (n < 1) return;

  // Amplitude cut: the share StatTopFraction of the largest Fo lies above it.
  std::vector<float> w(static_cast<std::size_t>(n) + 1), fc(static_cast<std::size_t>(n) + 1),
      delta(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) w[static_cast<std::size_t>(i)] = Fobs(i);
  ShellSortReals(-1, std::span<float>(w.data() + 1, static_cast<std::size_t>(n)), n);
  const int cut_rank = std::max(1, TruncateInto(static_cast<float>(n) * set.StatTopFraction, 0, n));
  const float f_cut = w[static_cast<std::size_t>(std::min(cut_rank, n))];

  // Overall scale and R over the reflections that take part.
  float sum_fo = 0.0f, sum_fc = 0.0f;
  for (int i = 1; i <= n; ++i) {
    if (Weight(i) < kLeastWeight) continue;
    sum_fo += Fobs(i);
    sum_fc += CalcAmplitude(i);
  }
  const float k = sum_fc > 0.0f ? sum_fo / sum_fc : 0.0f;
  // Every reflection gets its own Fo and scaled Fc back (the sorted copy served only the cut), so
  // that the breakdowns never pair one reflection's Fo with another's Fc.
  float sum_delta = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const std::size_t p = static_cast<std::size_t>(i);
    w[p] = Fobs(i);
    fc[p] = k * CalcAmplitude(i);
    delta[p] = std::abs(w[p] - fc[p]);
    if (Weight(i) >= kLeastWeight) sum_delta += delta[p];
  }
  const float r_all = sum_fo > 0.0f ? 100.0f * sum_delta / sum_fo : 0.0f;
  WriteListDirected(OutputUnit, {std::string_view("Subr. StatErre_perShell: Rf%"), r_all, std::string_view(" su "), n,
                                 std::string_view(" riflessi")});

  // By amplitude.
  float f_min = w[1];
  for (int i = 2; i <= n; ++i) f_min = std::min(f_min, w[static_cast<std::size_t>(i)]);
  const float df = (f_cut - f_min) / static_cast<float>(steps);
  WriteListingLine("");
  WriteListingLine(" --- Rf % - Distribuzione in f.ne di Fobs ---");
  WriteListingLine("     Fmax      Fmin      |R_F|   R_F cum.      NR     NR cum.");
  Breakdown amplitude;
  amplitude.Row(
      "  inf.  to" + EditF(f_cut, 10, 3), n, w, delta, [&](int i) { return w[static_cast<std::size_t>(i)] >= f_cut; },
      true);
  for (int s = 1; s <= steps; ++s) {
    const float hi = f_cut - static_cast<float>(s - 1) * df;
    float lo = hi - df;
    const float shown = lo < 0.001f ? 0.0f : lo;
    if (lo < 0.001f) lo = -1.0e-4f;
    amplitude.Row(
        EditF(hi, 10, 3) + EditF(shown, 10, 3), n, w, delta,
        [&](int i) { return w[static_cast<std::size_t>(i)] >= lo && w[static_cast<std::size_t>(i)] < hi; }, false);
  }

  // By Fo/sigma; a reflection without a positive sigma counts as no signal.
  std::vector<float> signal(static_cast<std::size_t>(n) + 1);
  float q_min = 1.0e30f;
  for (int i = 1; i <= n; ++i) {
    const float q = SigmaFobs(i) > 0.0f ? Fobs(i) / SigmaFobs(i) : 0.0f;
    q_min = std::min(q_min, q);
    signal[static_cast<std::size_t>(i)] = Fobs(i) >= 0.001f ? q : 0.0f;
  }
  const float ds = (set.StatTopSignal - q_min) / static_cast<float>(steps);
  WriteListingLine("");
  WriteListingLine(" --- Rf % - Distribuzione in f.ne di Fo/sigmaFo ---");
  WriteListingLine("     Smax      Smin      |R_F|   R_F cum.      NR     NR cum.");
  Breakdown by_signal;
  by_signal.Row(
      "  inf.  to" + EditF(set.StatTopSignal, 10, 3), n, w, delta,
      [&](int i) { return signal[static_cast<std::size_t>(i)] >= set.StatTopSignal; }, true);
  for (int s = 1; s <= steps; ++s) {
    const float hi = set.StatTopSignal - static_cast<float>(s - 1) * ds;
    float lo = hi - ds;
    const float shown = lo < 0.001f ? 0.0f : lo;
    if (lo < 0.001f) lo = -1.0e-4f;
    by_signal.Row(
        EditF(hi, 10, 3) + EditF(shown, 10, 3), n, w, delta,
        [&](int i) { return signal[static_cast<std::size_t>(i)] >= lo && signal[static_cast<std::size_t>(i)] < hi; },
        false);
  }

  // By resolution.
  const float dd = (set.StatTopResolution - HighResolutionLimit) / static_cast<float>(steps);
  WriteListingLine("");
  WriteListingLine(" --- Rf % - Distribuzione in f.ne di Risoluzione ---");
  WriteListingLine("     Rmin      Rmax      |R_F|   R_F cum.      NR     NR cum.");
  Breakdown by_resolution;
  by_resolution.cap = true;
  by_resolution.Row(
      "  inf.  to" + EditF(set.StatTopResolution, 10, 3), n, w, delta,
      [&](int i) { return D(i) >= set.StatTopResolution; }, true);
  float d_hi = set.StatTopResolution;
  for (int s = 1; s <= 100; ++s) {
    const float d_lo = d_hi >= 2.0f ? d_hi - dd : d_hi - 0.1f;
    if (d_lo < 0.001f) break;
    by_resolution.Row(
        EditF(d_hi, 10, 3) + EditF(d_lo, 10, 3), n, w, delta, [&](int i) { return D(i) >= d_lo && D(i) < d_hi; },
        false);
    d_hi = d_lo;
  }
  ResolutionScale(n);
}

namespace {

// Cuts the n keys into five ranges of equal count and sums per range: count, denominator a(i) and
// numerator b(i); the ratio is 100 sum b / sum a, element 6 over all entries.
template <class A, class B>
void RatioInFiveShells(int n, const std::vector<float>& key, A a, B b, SHELL_RATIO_TABLE& t) {
  t = SHELL_RATIO_TABLE{};
  t.ShellLow.fill(9999.0f);
  t.ShellHigh.fill(-9999.0f);
  FiveShells(n, key);
  FixedArray<float, 6> sum_a, sum_b;
  for (int i = 1; i <= n; ++i) {
    const int s = ReflShell(i);
    for (int slot : {s, 6}) {
      t.ShellReflections(slot) += 1.0f;
      sum_a(slot) += a(i);
      sum_b(slot) += b(i);
    }
    t.ShellLow(s) = std::min(t.ShellLow(s), key[static_cast<std::size_t>(i)]);
    t.ShellHigh(s) = std::max(t.ShellHigh(s), key[static_cast<std::size_t>(i)]);
  }
  for (int s = 1; s <= 6; ++s) t.ShellRatio(s) = sum_a(s) > 0.0f ? 100.0f * sum_b(s) / sum_a(s) : 0.0f;
  t.ShellsUsed = 5;
  ReleaseShells();
}

}  // namespace

void FcFoRatioPerShell(int& n) {
  std::vector<float> key(static_cast<std::size_t>(std::max(n, 0)) + 1);
  for (int i = 1; i <= n; ++i) key[static_cast<std::size_t>(i)] = ReflectionS2(i);
  RatioInFiveShells(
      n, key, [](int i) { return Fobs(i); }, [](int i) { return CalcAmplitude(i); }, ShellRatioTable);
}

void MergeRPerShell(int& g, std::span<const float> d, std::span<const float> s, std::span<const float> dev,
                    SHELL_RATIO_TABLE& table) {
  std::vector<float> key(static_cast<std::size_t>(std::max(g, 0)) + 1);
  for (int j = 1; j <= g; ++j) key[static_cast<std::size_t>(j)] = d[static_cast<std::size_t>(j - 1)];
  RatioInFiveShells(
      g, key, [&](int j) { return s[static_cast<std::size_t>(j - 1)]; },
      [&](int j) { return dev[static_cast<std::size_t>(j - 1)]; }, table);
}

namespace {
const StartValue kStartValues[] = {RStatisticsSettings, ShellRatioTable};
}  // namespace

void ResetShellRStatistics() { RestoreStartValues(kStartValues); }

}  // namespace ket
