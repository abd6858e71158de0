#include "core/data/space_group_search/twin_tests.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <span>
#include <string_view>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/text/text.hpp"

namespace ket {

int TwinLawCount = 0;
FixedArray<int, kMaxTwinLaws, 3, 3> TwinLawMatrix;
FixedArray<int, kMaxLaueClasses> GeneralReflectionCount;
FixedArray<TWIN_LAW_STATISTICS, kMaxTwinLaws> TwinLawStatistics;
float ShellSecondMomentMean = 0.0f;
float WholeRangeSecondMoment = 0.0f;

namespace {

constexpr int kMaxTwinShells = 20;
constexpr int kFlagColumn = 6;  // sin(theta)/lambda in the perfect test, the general/special flag after


// One law: family, simulated group, rows of T, texts.
struct TwinLawRow {
  int family, group;
  std::array<int, 9> rows;
  std::string_view law, true_groups;
};
constexpr std::array<TwinLawRow, 7> kTwinLaws = {{
    {5, 2, {1, 0, 0, 0, -1, 0, 0, 0, -1}, " h, -k, -l", " 4, 4/m"},
    {6, 2, {1, 0, 0, -1, -1, 0, 0, 0, -1}, " h, -h-k, -l", " 3(-3)"},
    {6, 3, {1, 1, 0, 0, -1, 0, 0, 0, -1}, " h+k, -k, -l", " 3(-3)"},
    {6, 4, {-1, 0, 0, 0, -1, 0, 0, 0, 1}, " -h, -k, l", " 3(-3)"},
    {6, 5, {1, 0, 0, -1, -1, 0, 0, 0, -1}, " h, -h-k, -l", " 6(6/m)"},
    {6, 5, {-1, 0, 0, 0, -1, 0, 0, 0, 1}, " -h, -k, l", " 321(-3m1), 312(-31m)"},
    {7, 2, {0, 1, 0, -1, 0, 0, 0, 0, 1}, " k, -h, l", " 23(m-3)"},
}};

int StoreIndex(const ReflectionStore& store, int field, int row) {
  return static_cast<int>(std::lround(store(field, row)));
}

// sigma3 / sigma2^(3/2) of the cell content becomes the run's normalisation ratio; the run
// parameters are saved and the Wilson plot is recomputed quietly for the current group. false
// when the plot failed (and took the working list with it).
bool RenormaliseForCurrentGroup() {
  const bool electron = RadiationKind == 2 && SpeciesCount >= 1 && ElectronScatteringMeans(1) > 0.0f;
  float sigma2 = 0.0f;
  float sigma3 = 0.0f;
  for (int j = 1; j <= SpeciesCount; ++j) {
    const float f = electron ? ElectronScatteringMeans(j) : static_cast<float>(SpeciesAtomicNumber(j));
    const float m = static_cast<float>(SpeciesCellCount(j));
    sigma2 += m * f * f;
    sigma3 += m * f * f * f;
  }
  if (sigma2 > 0.0f) TripletScale = sigma3 / std::pow(sigma2, 1.5f);
  SaveRunParameters();
  int quiet = 1;
  int status = 0;
  ComputeWilsonPlot(quiet, status);
  return !SearchWilsonPlotFailed(status);
}

// Makes simulated group p current, re-derives the crystal-system code from it and copies its
// rotations (column p of LaueOpIndex becomes 1..n).
void SetupSimulatedGroup(int p, ClassOperatorStore& ops) {
  SetupLaueClassGroup(p);
  LoadLaueClassOperators(p, ops);
}

// +1 for a general reflection of the current group, -1 when a rotation other than the identity
// maps it onto itself.
void FlagGeneralReflections(ReflectionStore& store, int n, int p, const ClassOperatorStore& ops) {
  GeneralReflectionCount(p) = 0;
  const int nops = std::min(SymmetryData.OperatorCount, kMaxClassOperators);
  std::array<int, kMaxClassOperators> codes{};
  for (int r = 1; r <= n; ++r) {
    const int h = StoreIndex(store, rint_store::kH, r);
    const int k = StoreIndex(store, rint_store::kK, r);
    const int l = StoreIndex(store, rint_store::kL, r);
    bool special = false;
    for (int m = 1; m <= nops && !special; ++m) {
      const int code = PackMillerIndex(ops(m, 1, 1) * h + ops(m, 1, 2) * k + ops(m, 1, 3) * l,
                                       ops(m, 2, 1) * h + ops(m, 2, 2) * k + ops(m, 2, 3) * l,
                                       ops(m, 3, 1) * h + ops(m, 3, 2) * k + ops(m, 3, 3) * l);
      special = std::find(codes.begin(), codes.begin() + (m - 1), code) != codes.begin() + (m - 1);
      codes[static_cast<std::size_t>(m - 1)] = code;
    }
    store(kFlagColumn, r) = special ? -1.0 : 1.0;
    if (!special) ++GeneralReflectionCount(p);
  }
}

// Writes v where the cell (and its Friedel opposite) is free.
void Deposit(IndexBox& box, int h, int k, int l, float v) {
  if (float* cell = BoxCell(box, h, k, l); cell && *cell < 0.0f) *cell = v;
  if (float* cell = BoxCell(box, -h, -k, -l); cell && *cell < 0.0f) *cell = v;
}

// Reads a cell and marks it visited (-|value|); positions outside the box hold nothing.
float Consume(IndexBox& box, int h, int k, int l) {
  float* cell = BoxCell(box, h, k, l);
  if (!cell) return -1.0f;
  const float value = *cell;
  *cell = -std::fabs(value);
  return value;
}

// Pairs of one law in the order of the store; returns the number found.
int FindTwinPairs(int law, const ReflectionStore& store, int n, IndexBox& box, Array<float>& pairs,
                  const ClassOperatorStore& ops) {
  std::fill(box.data(), box.data() + box.size(), -1.0f);
  std::fill(pairs.data(), pairs.data() + pairs.size(), 0.0f);
  const int nops = std::min(SymmetryData.OperatorCount, kMaxClassOperators);
  for (int r = 1; r <= n; ++r) {
    const float v = static_cast<float>(store(rint_store::kF, r) * store(kFlagColumn, r));
    Deposit(box, StoreIndex(store, 1, r), StoreIndex(store, 2, r), StoreIndex(store, 3, r), v);
  }
  for (int r = 1; r <= n; ++r) {
    const float v = static_cast<float>(store(rint_store::kF, r) * store(kFlagColumn, r));
    const int h = StoreIndex(store, 1, r), k = StoreIndex(store, 2, r), l = StoreIndex(store, 3, r);
    for (int m = 1; m <= nops; ++m) {
      Deposit(box, ops(m, 1, 1) * h + ops(m, 1, 2) * k + ops(m, 1, 3) * l,
              ops(m, 2, 1) * h + ops(m, 2, 2) * k + ops(m, 2, 3) * l,
              ops(m, 3, 1) * h + ops(m, 3, 2) * k + ops(m, 3, 3) * l, v);
    }
  }
  int found = 0;
  for (int r = 1; r <= n; ++r) {
    const int h = StoreIndex(store, 1, r), k = StoreIndex(store, 2, r), l = StoreIndex(store, 3, r);
    if (Consume(box, h, k, l) <= 0.001f) continue;
    const int t1 = TwinLawMatrix(law, 1, 1) * h + TwinLawMatrix(law, 1, 2) * k + TwinLawMatrix(law, 1, 3) * l;
    const int t2 = TwinLawMatrix(law, 2, 1) * h + TwinLawMatrix(law, 2, 2) * k + TwinLawMatrix(law, 2, 3) * l;
    const int t3 = TwinLawMatrix(law, 3, 1) * h + TwinLawMatrix(law, 3, 2) * k + TwinLawMatrix(law, 3, 3) * l;
    if ((t1 == h && t2 == k && t3 == l) || (t1 == -h && t2 == -k && t3 == -l)) continue;
    const float w = Consume(box, t1, t2, t3);
    Consume(box, -t1, -t2, -t3);
    if (w > 0.001f) {
      const float f = static_cast<float>(store(rint_store::kF, r));
      const std::size_t base = static_cast<std::size_t>(4 * found);
      pairs.data()[base] = std::fabs(f * f + w * w);
      pairs.data()[base + 1] = std::fabs(f * f - w * w);
      pairs.data()[base + 2] = f;
      pairs.data()[base + 3] = w;
      ++found;
    }
  }
  return found;
}

// H statistics of the strongest 95 % of the pairs (sorted by I1 + I2, descending).
TWIN_LAW_STATISTICS PairStatistics(Array<float>& pairs, int found) {
  TWIN_LAW_STATISTICS s;
  s.PairsFound = found;
  SortRecordsByKey(std::span<float>(pairs.data(), pairs.size()), static_cast<int>(pairs.size()), 1, found, 4, -1);
  const int excluded = static_cast<int>(std::lround(0.05f * static_cast<float>(found)));
  s.PairsConsidered = found - excluded;
  if (s.PairsConsidered <= 0) {
    s.PairsConsidered = std::max(s.PairsConsidered, 0);
    return s;
  }
  float sum_h = 0.0f;
  float sum_h2 = 0.0f;
  for (int i = 0; i < s.PairsConsidered; ++i) {
    const float hval = pairs.data()[4 * i + 1] / pairs.data()[4 * i];
    sum_h += hval;
    sum_h2 += hval * hval;
  }
  s.MeanH = sum_h / static_cast<float>(s.PairsConsidered);
  s.MeanH2 = sum_h2 / static_cast<float>(s.PairsConsidered);
  const float alpha1 = 0.5f - s.MeanH;
  const float alpha2 = 0.5f - 0.5f * std::sqrt(3.0f * s.MeanH2);
  s.TwinFraction = (alpha1 + alpha2) / 2.0f;
  s.Spread = std::fabs(alpha1 - alpha2) / 2.0f;
  return s;
}

}  // namespace

int TwinShellCount(int n) { return std::min(std::max(n / 200, 10), 20); }

void TestPerfectTwinning(ReflectionStore& store) {
  RestoreRunParameters();
  const int n = CopyWorkingReflections(store, nrefl);
  float s2 = 0.0f;
  float s4 = 0.0f;
  for (int r = 1; r <= n; ++r) {
    const int h = StoreIndex(store, 1, r), k = StoreIndex(store, 2, r), l = StoreIndex(store, 3, r);
    store(kFlagColumn, r) = 0.5f * InvDSpacing(CellMetric, h, k, l);
    const float f = static_cast<float>(store(rint_store::kF, r));
    const float f2 = f * f;
    s2 += f2;
    s4 += f2 * f2;
  }
  const int shells = TwinShellCount(n);
  const int per_shell = n / shells;
  SortStoreRows(store, n, kFlagColumn, false);

  WriteListingLine(" Perfect Merohedral Twinning Test");
  WriteListingLine(" Expected Values:   Perfect Twinned =1.5   Untwinned =2.0");
  WriteListingLine("   Resol.   N.refl.     <I**2>/<I>**2");
  float ratio_sum = 0.0f;
  int used_shells = 0;
  int first = 1;
  for (int shell = 1; shell <= shells; ++shell) {
    const int count = per_shell + (shell <= n % shells ? 1 : 0);
    const int last = first + count - 1;
    float shell_s2 = 0.0f;
    float shell_s4 = 0.0f;
    for (int r = first; r <= last; ++r) {
      const float f = static_cast<float>(store(rint_store::kF, r));
      shell_s2 += f * f;
      shell_s4 += (f * f) * (f * f);
    }
    // Shells without reflections (or without intensity) have no ratio and are left out.
    if (count > 0 && shell_s2 > 0.0f) {
      const float d = std::fabs(0.5f / static_cast<float>(store(kFlagColumn, first)) +
                                0.5f / static_cast<float>(store(kFlagColumn, last))) / 2.0f;
      const float mean2 = shell_s2 / static_cast<float>(count);
      const float ratio = (shell_s4 / static_cast<float>(count)) / (mean2 * mean2);
      WriteListingLine(EditF(d, 8, 3) + EditI(count, 10) + EditF(ratio, 18, 5));
      ratio_sum += ratio;
      ++used_shells;
    }
    first = last + 1;
  }
  ShellSecondMomentMean = used_shells > 0 ? ratio_sum / static_cast<float>(used_shells) : 0.0f;
  const float mean2 = n > 0 ? s2 / static_cast<float>(n) : 0.0f;
  WholeRangeSecondMoment = mean2 > 0.0f ? (s4 / static_cast<float>(n)) / (mean2 * mean2) : 0.0f;
  WriteListingLine(" < <I**2>/<I>**2 > :  " + EditF(ShellSecondMomentMean, 8, 5));
  WriteListingLine("whole resol. range <I**2>/<I>**2 :" + EditF(WholeRangeSecondMoment, 8, 5));
  WriteListingLine("");
}

void SetTwinLaws(int p, FixedArray<std::string, kMaxTwinLaws>& law_texts,
                 FixedArray<std::string, kMaxTwinLaws>& group_texts) {
  TwinLawCount = 0;
  for (const TwinLawRow& row : kTwinLaws) {
    if (row.family != CrystalSystemCode || row.group != p) continue;
    const int law = ++TwinLawCount;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) TwinLawMatrix(law, i, j) = row.rows[static_cast<std::size_t>(3 * (i - 1) + j - 1)];
    law_texts(law) = FitText(row.law, kTwinLawTextLength);
    group_texts(law) = FitText(row.true_groups, kTrueLaueGroupTextLength);
  }
}

void ReportTwinOperators(int p, ReflectionStore& store, IndexBox& box, Array<float>& pairs,
                         const FixedArray<std::string, kMaxTwinLaws>& law_texts,
                         const FixedArray<std::string, kMaxTwinLaws>& group_texts,
                         const FixedArray<int, kMaxLaueClasses>& general_counts, const ClassOperatorStore& ops) {
  const std::string group_name = FitText(std::string_view(LaueClassSymbol(p)).substr(2), 16);
  for (int law = 1; law <= TwinLawCount; ++law) {
    const int found = FindTwinPairs(law, store, std::min(nrefl, static_cast<int>(store.size() / rint_store::kWidth)),
                                    box, pairs, ops);
    const TWIN_LAW_STATISTICS s = PairStatistics(pairs, found);
    TwinLawStatistics(law) = s;
    if (found == 0) continue;
    WriteListingLine("");
    WriteListingLine(" Simulated Laue group      " + group_name);
    WriteListingLine(" Twin operator             " + law_texts(law));
    WriteListingLine(" Number of Reflection Used " + EditI(general_counts(p), 8));
    WriteListingLine(" Total Number of Pair Found" + EditI(s.PairsFound, 8));
    WriteListingLine(" Number of Pair Considered " + EditI(s.PairsConsidered, 8));
    WriteListingLine(" H =" + EditF(s.MeanH, 9, 6) + " H**2= " + EditF(s.MeanH2, 9, 6));
    WriteListingLine(" Twin Fraction             " + EditF(s.TwinFraction, 8, 5) + " +/- " + EditF(s.Spread, 8, 5));
    WriteListingLine(" Possible True Laue Groups " + group_texts(law));
  }
  WriteListingLine("");
  if (p == LaueClassCount) WriteListingLine("");
}

void TestMerohedralTwinning(ReflectionStore& store, IndexBox& box, Array<float>& pairs, [[maybe_unused]] int mode) {
  CrystalSystemFromCell(1, 0);
  if (CrystalSystemCode < crystal_system::kTetragonal || CrystalSystemCode > crystal_system::kCubic) return;
  WriteListingLine("");
  WriteListingLine("  ***** Twin Symmetry Determination Section *****");
  WriteListingLine(" ");
  if (!RenormaliseForCurrentGroup()) return;
  TestPerfectTwinning(store);
  if (!RenormaliseForCurrentGroup()) return;
  WriteListingLine(" Partial Merohedral Twinning Test");
  WriteListingLine(" ");
  ClassOperatorStore ops;
  FixedArray<std::string, kMaxTwinLaws> law_texts;
  FixedArray<std::string, kMaxTwinLaws> group_texts;
  const int groups = LaueClassCount;
  for (int p = 2; p <= groups; ++p) {
    SetupSimulatedGroup(p, ops);
    SetTwinLaws(p, law_texts, group_texts);
    if (TwinLawCount == 0) continue;
    const int n = CopyWorkingReflections(store, nrefl);
    if (!RenormaliseForCurrentGroup()) return;
    FlagGeneralReflections(store, n, p, ops);
    std::fill(pairs.data(), pairs.data() + pairs.size(), 0.0f);
    ReportTwinOperators(p, store, box, pairs, law_texts, group_texts, GeneralReflectionCount, ops);
  }
}

void DetermineTwinning(int mode) {
  CrystalSystemFromCell(1, 0);
  const int n = nrefl;
  ReflectionStore store;
  IndexBox box;
  Array<float> pairs;
  try {
    if (n >= 1) store.allocate(rint_store::kWidth, n);
  } catch (const std::bad_alloc&) {
    WriteListDirected(OutputUnit, {"Rflct xstore Allocation error"});
    FatalStop("Rflct xstore Allocation error");
  }
  int h_half = 0, k_half = 0, l_half = 0;
  ClassOperatorStore ops;
  for (int p = 1; p <= LaueClassCount; ++p) {
    SetupSimulatedGroup(p, ops);
    h_half = k_half = l_half = 0;
    RaiseToCornerImages(ops, SymmetryData.OperatorCount, h_half, k_half, l_half);
  }
  AllocateIndexBox(box, h_half, k_half, l_half);
  try {
    pairs.allocate(4 * std::max(n, 0));
  } catch (const std::bad_alloc&) {
    WriteListDirected(OutputUnit, {"assoma Allocation error"});
    FatalStop("assoma Allocation error");
  }
  if (n >= 1) TestMerohedralTwinning(store, box, pairs, mode);
}

namespace {
const StartValue kStartValues[] = {TwinLawCount,      TwinLawMatrix,         GeneralReflectionCount,
                                   TwinLawStatistics, ShellSecondMomentMean, WholeRangeSecondMoment};
}  // namespace

void ResetTwinTests() { RestoreStartValues(kStartValues); }

}  // namespace ket
