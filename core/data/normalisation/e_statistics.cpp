#include "core/data/normalisation/e_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/blocks/shell_vectors.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/text.hpp"

namespace ket {

LOW_ANGLE_SHELL_TABLE LowAngleShellTable;
int CurrentPrintLevel = 0;
E_DISTRIBUTION_STATS EDistributionStats;
int HypercentricFlag = 0;

namespace {

template <class T>
std::span<T> Whole(Array<T>& a) {
  return std::span<T>(a.data(), static_cast<std::size_t>(a.size()));
}

float LowAngleLimitS2() {
  const float r = 0.5f / LowAngleLimit;
  return r * r;
}

// --- distribution statistics ---

// Theoretical values of the ten averages: acentric, centric, hypercentric.
constexpr float kTheory[10][3] = {{0.886f, 0.798f, 0.718f}, {1.000f, 1.000f, 1.000f},  {1.329f, 1.596f, 1.916f},
                                  {2.000f, 3.000f, 4.500f}, {3.323f, 6.383f, 12.260f}, {6.000f, 15.000f, 37.500f},
                                  {0.736f, 0.968f, 1.145f}, {1.000f, 2.000f, 3.500f},  {2.000f, 8.000f, 26.000f},
                                  {2.415f, 8.691f, 26.903f}};
constexpr float kHypercentricNz[25] = {0.368f, 0.463f, 0.526f, 0.574f, 0.612f, 0.643f, 0.670f, 0.694f, 0.715f,
                                       0.733f, 0.765f, 0.791f, 0.813f, 0.832f, 0.848f, 0.863f, 0.875f, 0.886f,
                                       0.896f, 0.905f, 0.913f, 0.920f, 0.926f, 0.932f, 0.938f};
constexpr float kMpfAcentric = 5.5178f;
constexpr float kMpfCentric = 13.0202f;

// Index (0-based) of the nearest of count theoretical values: strictly smaller differences win,
// differences of 9999.9 or more never; -1 when none wins.
int Nearest(float observed, const float* theory, int count) {
  float best = 9999.9f;
  int star = -1;
  for (int j = 0; j < count; ++j) {
    const float d = std::abs(observed - theory[j]);
    if (d < best) {
      best = d;
      star = j;
    }
  }
  return star;
}

std::string Stars(int star, int columns) {
  std::string s;
  for (int j = 0; j < columns; ++j) s += std::string(star == j ? "*" : " ") + "  ";
  return s;
}

// 3-term approximation of erf(x).
float ErfApprox(float x) {
  const float t = 1.0f / (1.0f + 0.47047f * x);
  return 1.0f - t * (0.34802f + t * (-0.09588f + 0.74786f * t)) * std::exp(-x * x);
}

std::string HeaderLine() {
  std::string h = Blanks(21) + "all data" + Blanks(2) + "acentric" + Blanks(3) + "centric" + Blanks(2) +
                  "hypercentric" + Blanks(2) + "a. c. h.";
  h.resize(81, ' ');
  return h;
}

}  // namespace

void LowResolutionEStatistics(LOW_ANGLE_SHELL_TABLE& table, int& flag, int& level, int& status) {
  CurrentPrintLevel = level;
  const float limit = LowAngleLimitS2();
  int inside = 0;
  for (int i = 1; i <= nrefl; ++i) inside += (ReflectionS2(i) >= 1e-7f && ReflectionS2(i) <= limit) ? 1 : 0;
  if (inside == 0) {
    status = -1;
    return;
  }
  status = 0;
  WilsonPlotData.PointCount = 9;
  FixedArray<float, 10> count, sum_e2, sum_rho;
  for (int i = 1; i <= nrefl; ++i) {
    const float s2 = ReflectionS2(i);
    if (s2 > limit) continue;
    const int b = TruncateInto(9.0f * s2 / limit + 1.0f, 1, 9);
    const float m = static_cast<float>(Multiplicity(i));
    count(b) += m;
    sum_e2(b) += Eobs(i) * Eobs(i) * m;
    sum_rho(b) += s2 * m;
  }
  flag = 0;
  for (int k = 1; k <= 9; ++k) {
    const float n = count(k) + count(k + 1);
    const float mean_e2 = n >= 1.0f ? (sum_e2(k) + sum_e2(k + 1)) / n : 0.0f;
    const float mean_rho = n >= 1.0f ? (sum_rho(k) + sum_rho(k + 1)) / n : 0.0f;
    const float from_s2 = static_cast<float>(k - 1) * limit / 9.0f;
    const float d_from = from_s2 <= 1e-4f ? 999.0f : 0.5f / std::sqrt(from_s2);
    const float d_to = 0.5f / std::sqrt(std::min(static_cast<float>(k + 1) * limit / 9.0f, limit));
    table.DFrom(k) = d_from;
    table.DTo(k) = d_to;
    table.MeanE2(k) = mean_e2;
    if (level >= 1) {
      WriteListingLine(EditI(k, 3) + EditF(d_from, 15, 4) + "  -" + EditF(d_to, 8, 4) + EditI(std::lround(n), 11) +
           EditF(n > 0.0f ? 0.5f / std::sqrt(mean_rho) : 0.0f, 14, 4) + EditF(mean_e2, 14, 4));
    }
    if (mean_e2 > 1.5f) flag = 1;
  }
}

void CorrectBassoTeta(int& level) {
  CurrentPrintLevel = level;
  if (level > 0) {
    WriteListDirected(OutputUnit, {std::string_view("CorrectBassoTeta ")});
    WriteListingLine(" ");
  }
  int flag = 0, status = 0;
  LowResolutionEStatistics(LowAngleShellTable, flag, level, status);
  if (status < 0) return;
  const float limit = LowAngleLimitS2();
  float best_d = 99999.9f, best_a = 0.0f, best_b = 0.0f;
  for (int i = 1; i <= 4; ++i) {
    const float a = 0.5f + 0.1f * static_cast<float>(i);
    for (int j = 1; j <= 4; ++j) {
      const float b = 100.0f * static_cast<float>(j) + 50.0f;
      float s = 0.0f, w = 0.0f;
      for (int r = 1; r <= nrefl; ++r) {
        const float s2 = ReflectionS2(r);
        if (s2 > limit) continue;
        const float m = static_cast<float>(Multiplicity(r));
        const float e = Eobs(r) / (1.0f - a * std::exp(-b * s2));
        s += m * e * e;
        w += m;
      }
      const float ratio = s / w - 1.0f;
      const float d = ratio * ratio;
      if (d < best_d) {
        best_d = d;
        best_a = a;
        best_b = b;
      }
    }
  }
  for (int r = 1; r <= nrefl; ++r) {
    const float s2 = ReflectionS2(r);
    if (s2 <= limit) Eobs(r) = Eobs(r) / (1.0f - best_a * std::exp(-best_b * s2));
  }
  if (level > 0) WriteListingLine(" ");
  LowResolutionEStatistics(LowAngleShellTable, flag, level, status);
  if (level > 0) WriteListDirected(OutputUnit, {std::string_view("Fine BassoTeta ")});
}

void SortReflectionsIntoShells() {
  const int n = shell_vectors::NreflDim;
  for (int i = 1; i <= n; ++i) {
    ReflSortOrder(i) = i;
    ReflSortKey(i) = ReflResolution(i);
  }
  ShellSortRealsWithCompanion(1, Whole(ReflSortKey), 1, n, Whole(ReflSortOrder));
  for (int k = 1; k <= NShell; ++k) {
    int first = 0, last = 0;
    ShellPositions(k, NShell, n, first, last);
    ShellLimits(k, 1) = 10000.0f;
    ShellLimits(k, 2) = -10000.0f;
    for (int p = first; p <= last; ++p) {
      ReflShell(ReflSortOrder(p)) = k;
      ShellLimits(k, 1) = std::min(ShellLimits(k, 1), ReflSortKey(p));
      ShellLimits(k, 2) = std::max(ShellLimits(k, 2), ReflSortKey(p));
    }
  }
}

void EStatisticsPerShell(int& mode) {
  static const char* const kTitles[4] = {" +++ Renormalize Eobs using Resolution shells +++",
                                         " +++ Renormalize Epub using Resolution shells (nrefl) +++",
                                         " +++ Renormalize Epub using Resolution shells (numGen) +++",
                                         " +++ Renormalize Ecal using Resolution shells +++"};
  const bool report = DebugOutput != 0 && mode != 0;
  if (DebugOutput == 1 && mode >= 1 && mode <= 4) {
    WriteListingLine("");
    WriteListingLine(" " + std::string(78, '+'));
    WriteListingLine(kTitles[mode - 1]);
    WriteListingLine(" " + std::string(78, '+'));
  }
  const int n = shell_vectors::NreflDim;
  int per = 0;
  if (StructureType == 3) {
    per = std::clamp(n / 20, 50, 250);
    NShell = std::max(n / per, 15);
  } else {
    per = std::clamp(n / 40, 100, 500);
    NShell = std::max(n / per, 20);
  }
  // Never more shells than entries: an empty shell has no mean to divide by.
  NShell = std::max(1, std::min(NShell, n));
  const int nstat = n / NShell;
  if (report) {
    WriteListDirected(OutputUnit, {std::string_view("NreflDim = "), n});
    WriteListDirected(OutputUnit, {std::string_view("NShell = "), NShell});
    WriteListDirected(OutputUnit, {std::string_view("Nstat = "), nstat});
  }
  AllocArrays(kAllocate);
  for (int i = 1; i <= n; ++i) ReflResolution(i) = 0.5f / std::sqrt(QCopyA(i));
  SortReflectionsIntoShells();
  std::vector<int> members(static_cast<std::size_t>(NShell) + 1, 0);
  for (int k = 1; k <= NShell; ++k) ShellScale(k) = 0.0f;
  float total = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float e2 = QCopyB(i) * QCopyB(i);
    ShellScale(ReflShell(i)) += e2;
    ++members[static_cast<std::size_t>(ReflShell(i))];
    total += e2;
  }
  if (report) WriteListDirected(OutputUnit, {std::string_view("< Eo2 >or"), total / static_cast<float>(n)});
  for (int k = 1; k <= NShell; ++k) {
    if (members[static_cast<std::size_t>(k)] > 0)
      ShellScale(k) /= static_cast<float>(members[static_cast<std::size_t>(k)]);
  }
  total = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float mean = ShellScale(ReflShell(i));
    // A shell whose E are all 0 keeps them.
    if (mean > 0.0f) QCopyB(i) = QCopyB(i) / std::sqrt(mean);
    total += QCopyB(i) * QCopyB(i);
  }
  if (report) WriteListDirected(OutputUnit, {std::string_view("< Eo2 >rn"), total / static_cast<float>(n)});
  AllocArrays(kRelease);
}

void EDistributionStatistics(int& /*mode*/) {
  E_DISTRIBUTION_STATS& st = EDistributionStats;
  st = E_DISTRIBUTION_STATS{};
  const int n = nrefl;
  float least = 1e30f;
  for (int i = 1; i <= n; ++i) least = std::min(least, ReflectionS2(i));
  const float s_min = n > 0 ? std::sqrt(least) : 0.0f;
  const float s_max = std::sqrt(RhoMax);
  const float o = (s_max - s_min) / 10.0f;
  FixedArray<float, 10> shell_w;
  FixedArray<float, 10> sums;
  for (int i = 1; i <= n; ++i) {
    const FixedArray<int, 3> index{MillerIndices(1, i), MillerIndices(2, i), MillerIndices(3, i)};
    float eps = 1.0f;
    ReflectionEpsilon(index, eps, Multiplicity(i));
    const float w = static_cast<float>(Multiplicity(i));
    const float e = Eobs(i);
    const float z = e * e;
    // A range of no width puts every reflection into the first shell.
    const int k = o > 0.0f ? TruncateInto((std::sqrt(ReflectionS2(i)) - s_min) / o + 1.0f, 1, 10) : 1;
    shell_w(k) += w;
    st.ShellMeanE2(k) += z * w;
    // 25 classes of z up to 4; a larger z falls in none (the cap at 6 only keeps the conversion
    // defined).
    const int tenth = TruncateInto(10.0f * z, 0, 60);
    int j = tenth + 1;
    if (j > 10) j = (tenth - 8) / 2 + 10;
    if (j <= 25) st.ZHistogram(j) += w;
    const float ae = std::abs(e), zm1 = z - 1.0f;
    const float terms[10] = {ae,
                             z,
                             ae * z,
                             z * z,
                             ae * z * z,
                             z * z * z,
                             std::abs(zm1),
                             zm1 * zm1,
                             zm1 * zm1 * zm1,
                             std::abs(zm1 * zm1 * zm1)};
    for (int t = 0; t < 10; ++t) sums(t + 1) += w * terms[t];
    st.TotalWeight += w;
    const int b = TruncateInto(10.0f * ae, 0, 25);
    if (b != 0) st.EHistogram(b) += 1;
  }
  const float total = st.TotalWeight;
  for (int t = 1; t <= 10; ++t) st.Averages(t) = total > 0.0f ? sums(t) / total : 0.0f;
  for (int k = 1; k <= 10; ++k) {
    st.ShellCount(k) = static_cast<int>(shell_w(k));
    if (shell_w(k) > 0.0f) st.ShellMeanE2(k) /= shell_w(k);
  }

  WriteListingLine("");
  WriteListingLine(Blanks(22) + "***   Final statistics section   ***");
  WriteListingLine("");
  WriteListingLine(Blanks(11) + "Distribution of <E**2> with sin(th)/lambda and Resol. (Ang.)");
  for (int block = 0; block < 2; ++block) {
    std::string s_row = " sinth/lambda" + Blanks(3), d_row = Blanks(5) + "Resol.  " + Blanks(3);
    std::string e_row = Blanks(5) + "<E**2>  " + Blanks(3), n_row = Blanks(5) + "number  " + Blanks(3);
    for (int k = 5 * block + 1; k <= 5 * block + 5; ++k) {
      const float s_k = s_min + static_cast<float>(k) * o;
      s_row += EditF(s_k, 10, 4);
      d_row += EditF(0.5f / s_k, 10, 2);
      e_row += EditF(st.ShellMeanE2(k), 10, 4);
      n_row += EditI(st.ShellCount(k), 10);
    }
    WriteListingLine(s_row);
    WriteListingLine(d_row);
    WriteListingLine(e_row);
    WriteListingLine(n_row);
    WriteListingLine("");
  }
  WriteListingLine(Blanks(38) + "Average values");
  WriteListingLine("");
  WriteListingLine(Blanks(5) + "Average" + Blanks(29) + "Numeric" + Blanks(19) + "Graphic");
  WriteListingLine("");
  const std::string header = HeaderLine();
  WriteListingLine(header);
  static const char* const kLabels[10] = {"      mod(E)       ", "       E**2        ", "       E**3        ",
                                          "       E**4        ", "       E**5        ", "       E**6        ",
                                          "   mod(E**2-1)     ", "   (E**2-1)**2     ", "   (E**2-1)**3     ",
                                          " (mod(E**2-1))**3  "};
  for (int t = 0; t < 10; ++t) {
    const int star = t == 1 ? -1 : Nearest(st.Averages(t + 1), kTheory[t], 3);
    std::string row = kLabels[t] + EditF(st.Averages(t + 1), 10, 3);
    for (int c = 0; c < 3; ++c) row += EditF(kTheory[t][c], 10, 3);
    WriteListingLine(row + Blanks(6) + Stars(star, 3));
  }

  // Ratio of the mean E^2 of the stronger half to that of the weaker half.
  for (int i = 1; i <= n; ++i) QCopyB(i) = std::abs(Eobs(i));
  ShellSortReals(-1, std::span<float>(QCopyB.data(), static_cast<std::size_t>(QCopyB.size())), n);
  const int half = static_cast<int>(0.5f * static_cast<float>(n));
  float strong = 0.0f, weak = 0.0f;
  for (int i = 1; i <= half; ++i) {
    strong += QCopyB(i) * QCopyB(i);
    weak += QCopyB(n - half + i) * QCopyB(n - half + i);
  }
  st.HalvesRatio = (half > 0 && weak > 0.0f) ? strong / weak : 0.0f;
  const int mpf_star = std::abs(st.HalvesRatio - kMpfAcentric) < std::abs(st.HalvesRatio - kMpfCentric) ? 0 : 1;
  WriteListingLine(Blanks(7) + "MPF " + Blanks(8) + EditF(st.HalvesRatio, 10, 3) + EditF(kMpfAcentric, 10, 3) +
       EditF(kMpfCentric, 10, 3) + Blanks(16) + Stars(mpf_star, 2));
  HypercentricFlag = st.Averages(1) < 0.718f ? 1 : 0;

  WriteListingLine("");
  WriteListingLine("");
  WriteListingLine(Blanks(21) + "n(z) cumulative probability distribution");
  WriteListingLine("");
  std::string z_header = header;
  z_header[6] = 'z';
  WriteListingLine(z_header);
  float cumulative = 0.0f;
  for (int j = 1; j <= 25; ++j) {
    const float z = j <= 10 ? 0.1f * static_cast<float>(j) : 0.2f * static_cast<float>(j) - 1.0f;
    cumulative += st.ZHistogram(j);
    st.ZCumulative(j) = total > 0.0f ? cumulative / total : 0.0f;
    const float theory[3] = {1.0f - std::exp(-z), ErfApprox(std::sqrt(z / 2.0f)), kHypercentricNz[j - 1]};
    std::string row = " " + EditF(z, 7, 1) + Blanks(11) + EditF(st.ZCumulative(j), 10, 3);
    for (float v : theory) row += EditF(v, 10, 3);
    WriteListingLine(row + Blanks(6) + Stars(Nearest(st.ZCumulative(j), theory, 3), 3));
  }

  for (int b = 24; b >= 1; --b) st.EHistogram(b) += st.EHistogram(b + 1);
  WriteListingLine("");
  WriteListingLine("");
  WriteListingLine(Blanks(18) + "Distribution of E - number of E's .gt. limit");
  WriteListingLine("");
  for (int block = 0; block < 2; ++block) {
    std::string limits = Blanks(6) + "E   ", counts = Blanks(3) + "number ";
    for (int b = 6 + 10 * block; b <= 15 + 10 * block; ++b) {
      limits += EditF(0.1f * static_cast<float>(b), 6, 1);
      counts += EditI(st.EHistogram(b), 6);
    }
    WriteListingLine(limits);
    WriteListingLine(counts);
    WriteListingLine("");
  }
}

namespace {
const StartValue kStartValues[] = {LowAngleShellTable, CurrentPrintLevel, EDistributionStats, HypercentricFlag};
}  // namespace

void ResetEStatistics() { RestoreStartValues(kStartValues); }

}  // namespace ket
