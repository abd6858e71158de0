#include "core/data/space_group_search/absence_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/space_group_search/extinction_groups.hpp"
#include "core/data/space_group_search/extinction_tests_dispatch.hpp"
#include "core/data/space_group_search/laue_determination.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/data/space_group_search/rint.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

FixedArray<int, kClasses> SubsetCount;
FixedArray<float, kClasses> ClassWeight;
FixedArray<float, kClasses> ClassMean;
FixedArray<int, kClasses> ConditionCount;
ClassConditionTable<int> ForbiddenTally;
ClassConditionTable<float> ForbiddenCount;
ClassConditionTable<float> ForbiddenMean;
ClassConditionTable<float> ForbiddenWeightedSum;
ClassConditionTable<float> ForbiddenWeight;
ClassConditionTable<float> ForbiddenRatio;
ClassConditionTable<float> ForbiddenMax;
ClassConditionTable<float> ForbiddenMin;
ClassConditionTable<int> StrongViolationCount;
ClassConditionTable<int> StrongViolationTally;
ClassConditionTable<float> StrongViolationMean;
ClassConditionTable<int> AllowedTally;
ClassConditionTable<float> AllowedCount;
ClassConditionTable<float> AllowedMean;
ClassConditionTable<float> AllowedWeightedSum;
ClassConditionTable<float> AllowedWeight;
ClassConditionTable<float> AllowedRatio;
ClassConditionTable<float> AbsenceRatio;
ClassConditionTable<std::string> ListedConditions;
ClassConditionTable<float> SymmetryElementIndex;
Array<float, 3> ElectronValueTable;
float LaueProbability = 0.0f;
int PseudoTranslationFlag = 0;
float ReflectionValue = 0.0f;
int CurrentReflection = 0;
float CurrentSpacing = 0.0f;
float CurrentMultiplicity = 1.0f;
float CurrentObservedValue = 0.0f;
FixedArray<int, 3> CurrentEquivalent;

namespace {

ClassConditionTable<char> allowed_seen;
ClassConditionTable<char> forbidden_seen;

constexpr int kElectron = 2;

bool Even(int v) { return v % 2 == 0; }
bool Multiple(int v, int n) { return v % n == 0; }

struct ElementCell {
  int c, j, element;
};

// Conditions revealed per crystal-system code (see the "Sym. Op." column of the listing).
void SetCells(std::initializer_list<ElementCell> cells) {
  for (const ElementCell& e : cells) SymmetryElementIndex(e.c, e.j) = static_cast<float>(e.element);
}

void SetOrthorhombicCells() {
  SetCells({{1, 1, 7}, {2, 1, 4}, {3, 1, 1}, {4, 1, 14}, {4, 2, 15}, {4, 4, 16}, {4, 5, 17}, {5, 1, 18},
            {5, 2, 20}, {5, 4, 21}, {5, 5, 22}, {6, 1, 23}, {6, 2, 24}, {6, 4, 26}, {6, 5, 27}});
}

void SetTetragonalCells() {
  SetOrthorhombicCells();
  SetCells({{1, 1, 8}, {1, 2, 9}, {8, 1, 43}, {9, 1, 32}, {10, 1, 32}, {10, 2, 29}});
}

void SetHexagonalCells() { SetCells({{1, 1, 10}, {1, 3, 12}, {1, 4, 11}, {9, 1, 46}, {9, 3, 47}, {9, 5, 48}}); }

}  // namespace

void ClearReflectionFlags() {
  allowed_seen.fill(0);
  forbidden_seen.fill(0);
}

void ClearAbsenceStatistics() {
  SubsetCount.fill(0);
  ClassWeight.fill(0.0f);
  ClassMean.fill(0.0f);
  for (auto* t : {&ForbiddenTally, &StrongViolationCount, &StrongViolationTally, &AllowedTally}) t->fill(0);
  for (auto* t : {&ForbiddenCount, &ForbiddenMean, &ForbiddenWeightedSum, &ForbiddenWeight, &ForbiddenRatio,
                  &StrongViolationMean, &AllowedCount, &AllowedMean, &AllowedWeightedSum, &AllowedWeight,
                  &AllowedRatio, &AbsenceRatio}) {
    t->fill(0.0f);
  }
  ForbiddenMax.fill(-1000.0f);
  ForbiddenMin.fill(1000.0f);
  ClearReflectionFlags();
}

void SetSymmetryElementIndex(int code) {
  SymmetryElementIndex.fill(42.0f);
  SetCells({{7, 1, 36}, {7, 2, 34}, {7, 3, 35}, {7, 4, 37}, {7, 5, 38}});
  if (code >= 5 && code <= 9) SetCells({{7, 6, 39}, {7, 7, 40}, {7, 8, 41}});
  switch (code) {
    case 1: SetCells({{3, 1, 1}, {4, 1, 14}, {4, 2, 15}, {4, 4, 16}}); break;
    case 2: SetCells({{2, 1, 4}, {5, 1, 18}, {5, 2, 20}, {5, 4, 21}}); break;
    case 3: SetCells({{1, 1, 7}, {6, 1, 23}, {6, 2, 24}, {6, 4, 26}}); break;
    case 4: SetOrthorhombicCells(); break;
    case 5: SetTetragonalCells(); break;
    case 6: SetHexagonalCells(); break;
    case 7:
      SetTetragonalCells();
      SetCells({{2, 1, 5}, {3, 1, 2}, {2, 2, 6}, {3, 2, 3}, {12, 1, 31}, {12, 2, 29}, {13, 1, 30}, {13, 2, 29}});
      break;
    case 8:
      SetHexagonalCells();
      SetCells({{10, 1, 32}, {12, 1, 31}, {13, 1, 30}});
      break;
    default: break;
  }
}

void RecordForbiddenReflection(int c, int j) {
  if (forbidden_seen(c, j)) return;
  forbidden_seen(c, j) = 1;
  const float value = ReflectionValue;
  const float m = CurrentMultiplicity;
  const float w = 1.0f;
  if (RadiationKind != kElectron) {
    if (CurrentObservedValue > 0.0f && value > 0.6f) {
      StrongViolationCount(c, j) += 1;
      StrongViolationTally(c, j) += 1;
      StrongViolationMean(c, j) += value;
    }
  } else if (CurrentSpacing > 1.1f && ElectronValueTable.allocated()) {
    ElectronValueTable(c, j, CurrentReflection) = value;
  }
  ForbiddenTally(c, j) += 1;
  ForbiddenCount(c, j) += m;
  ForbiddenMean(c, j) += value * m;
  ForbiddenWeightedSum(c, j) += value * m * w;
  ForbiddenWeight(c, j) += m * w;
  ForbiddenMax(c, j) = std::max(ForbiddenMax(c, j), value);
  ForbiddenMin(c, j) = std::min(ForbiddenMin(c, j), value);
  ForbiddenRatio(c, j) = 0.0f;
}

void RecordAllowedReflection(int c, int j) {
  if (allowed_seen(c, j)) return;
  allowed_seen(c, j) = 1;
  const float value = ReflectionValue;
  const float m = CurrentMultiplicity;
  const float w = 1.0f;
  AllowedTally(c, j) += 1;
  AllowedCount(c, j) += m;
  AllowedMean(c, j) += value * m;
  AllowedWeightedSum(c, j) += value * m * w;
  AllowedWeight(c, j) += m * w;
  AllowedRatio(c, j) = 0.0f;
}

void TestReflectionConditions(int c) {
  const int H = CurrentEquivalent(1);
  const int K = CurrentEquivalent(2);
  const int L = CurrentEquivalent(3);
  auto record = [c](int j, bool holds) {
    if (holds) {
      RecordAllowedReflection(c, j);
    } else {
      RecordForbiddenReflection(c, j);
    }
  };
  auto axis = [&](int v) {
    record(1, Even(v));
    record(2, Multiple(v, 4));
    record(3, Multiple(v, 3));
    record(4, Multiple(v, 6));
  };
  auto zone = [&](int u, int v) {
    record(1, Even(u));
    record(2, Even(v));
    record(3, Even(u) && Even(v));
    record(4, Even(u + v));
    record(5, Even(u) && Even(v) && Multiple(u + v, 4));
  };
  auto diagonal = [&](int p, int q) {
    record(1, Even(q));
    record(2, Multiple(2 * p + q, 4));
    record(3, Multiple(q, 3));
    record(4, Even(p + q));
    record(5, Even(p) && Even(q));
  };
  switch (c) {
    case 1: axis(L); break;
    case 2: axis(K); break;
    case 3: axis(H); break;
    case 4: zone(K, L); break;
    case 5: zone(H, L); break;
    case 6: zone(H, K); break;
    case 7:
      record(1, Even(H + K));
      record(2, Even(K + L));
      record(3, Even(H + L));
      record(4, Even(H + K + L));
      record(5, Even(H + K) && Even(K + L) && Even(H + L));
      record(6, Multiple(-H + K + L, 3));
      record(7, Multiple(H - K + L, 3));
      record(8, Multiple(H - K, 3));
      break;
    case 8:
    case 11: record(1, Even(H)); break;
    case 9:
      record(1, Even(L));
      record(2, Multiple(H + L, 3));
      record(3, Even(L) && Multiple(H + L, 3));
      record(4, Multiple(-H + L, 3));
      record(5, Even(L) && Multiple(-H + L, 3));
      break;
    case 10: diagonal(H, L); break;
    case 12: diagonal(H, K); break;
    case 13: diagonal(K, H); break;
    default: break;
  }
}

namespace {

// Conditions finished per class, by crystal-system code; -1 leaves a class as it was.
void SetConditionCounts(int code) {
  auto set = [](std::initializer_list<int> counts) {
    int c = 1;
    for (int n : counts) {
      if (n >= 0) ConditionCount(c) = n;
      ++c;
    }
  };
  if (code >= 0 && code <= 3) {
    set({1, 1, 1, 4, 4, 4, 4});
  } else if (code == 4) {
    set({2, 2, 2, 5, 5, 5, 5});
  } else if (code == 5) {
    set({2, 2, 2, 5, 5, 5, 5, 1, 0, 2});
  } else if (code == 6) {
    set({4, 2, 2, 5, 5, 5, 7, 0, 5, 3});
  } else if (code == 7) {
    set({2, 2, 2, 5, 5, 5, 5, 0, 0, 5, 0, 5, 5});
  } else if (code == 8) {
    set({2, 2, 2, 5, 5, 5, 5, 0, 0, 1, 1, 1, 1});
  }
}

}  // namespace

void FinishConditionStatistics(int c) {
  SetConditionCounts(CrystalSystemCode);
  const bool electron = RadiationKind == kElectron;
  if (ClassWeight(c) > 0.0f) ClassMean(c) = ClassMean(c) / ClassWeight(c);
  for (int j = 1; j <= ConditionCount(c); ++j) {
    if (!electron && StrongViolationTally(c, j) > 0) {
      StrongViolationMean(c, j) /= static_cast<float>(StrongViolationTally(c, j));
    }
    const long nf = std::lround(ForbiddenCount(c, j));
    if (nf >= 1) {
      const float f = static_cast<float>(nf);
      ForbiddenWeightedSum(c, j) /= f;
      ForbiddenWeight(c, j) /= f;
      ForbiddenMean(c, j) /= f;
    }
    if (ForbiddenWeight(c, j) > 0.0f) {
      ForbiddenRatio(c, j) = (electron ? ForbiddenMean(c, j) : ForbiddenWeightedSum(c, j)) / ForbiddenWeight(c, j);
    }
    const long na = std::lround(AllowedCount(c, j));
    if (na >= 1) {
      const float f = static_cast<float>(na);
      AllowedWeightedSum(c, j) /= f;
      AllowedWeight(c, j) /= f;
      AllowedMean(c, j) /= f;
    }
    if (AllowedWeight(c, j) > 0.0f) AllowedRatio(c, j) = AllowedWeightedSum(c, j) / AllowedWeight(c, j);
    if (electron) {
      const float t = 0.6f * std::sqrt(AllowedMean(c, j));
      if (t < 0.00001f) {
        StrongViolationTally(c, j) = 0;
        StrongViolationMean(c, j) = 0.0f;
        AbsenceRatio(c, j) = 0.5f;
        continue;
      }
      int count = 0;
      float sum = 0.0f;
      if (ElectronValueTable.allocated()) {
        for (long r = 1; r <= ElectronValueTable.size(3); ++r) {
          if (ElectronValueTable(c, j, r) >= t) {
            ++count;
            sum += ElectronValueTable(c, j, r);
          }
        }
      }
      StrongViolationTally(c, j) = count;
      StrongViolationMean(c, j) = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    }
    AbsenceRatio(c, j) = AllowedRatio(c, j) > 0.0f ? ForbiddenRatio(c, j) / AllowedRatio(c, j) : 0.5f;
  }
}

void GatherAbsenceStatistics(const Array<double, 2>& xstore, int n, int L, const Array<float>& spacing) {
  const bool electron = RadiationKind == kElectron;
  const int ops = SymmetryData.OperatorCount;
  for (int r = 1; r <= n; ++r) {
    const int h = static_cast<int>(xstore(1, r));
    const int k = static_cast<int>(xstore(2, r));
    const int l = static_cast<int>(xstore(3, r));
    if (h == 0 && k == 0 && l == 0) continue;
    const float v = static_cast<float>(xstore(5, r));
    float e2 = static_cast<float>(xstore(5 + L, r));
    if (e2 < 0.0001f) e2 = 0.0f;
    CurrentObservedValue = v;
    CurrentSpacing = spacing(r);
    CurrentReflection = r;
    CurrentMultiplicity = electron ? static_cast<float>(xstore(8 + 3 * L, r)) : 1.0f;
    ClearReflectionFlags();
    const int count = std::max(ops, 1);
    for (int op = 1; op <= count; ++op) {
      int H = h, K = k, Lq = l;
      if (ops > 0) {
        H = h * SymmetryData.Rotation(op, 1, 1) + k * SymmetryData.Rotation(op, 2, 1) + l * SymmetryData.Rotation(op, 3, 1);
        K = h * SymmetryData.Rotation(op, 1, 2) + k * SymmetryData.Rotation(op, 2, 2) + l * SymmetryData.Rotation(op, 3, 2);
        Lq = h * SymmetryData.Rotation(op, 1, 3) + k * SymmetryData.Rotation(op, 2, 3) + l * SymmetryData.Rotation(op, 3, 3);
      }
      if (v > 999.0f || e2 <= -50000.0f) continue;
      ReflectionValue = (v > 0.0f && e2 > -30.0f && e2 <= 0.0f) ? std::fabs(0.1f * v) : e2;
      const float w = 1.0f;
      CurrentEquivalent(1) = H;
      CurrentEquivalent(2) = K;
      CurrentEquivalent(3) = Lq;
      auto visit = [&](int c) {
        if (op == 1) {
          SubsetCount(c) += 1;
          ClassWeight(c) += w;
          ClassMean(c) += ReflectionValue * w;
        }
        TestReflectionConditions(c);
      };
      visit(7);
      if (H == 0) visit(4);
      if (K == 0) visit(5);
      if (Lq == 0) visit(6);
      if (H == 0 && K == 0) visit(1);
      if (H == 0 && Lq == 0) visit(2);
      if (K == 0 && Lq == 0) visit(3);
      if (H == K) {
        visit(10);
        if (Lq == 0) visit(8);
      }
      if (H == -K) {
        visit(9);
        if (Lq == 0) visit(8);
      }
      if (H == Lq) visit(12);
      if (K == Lq) visit(13);
    }
  }
  for (int c = 1; c <= kClasses; ++c) FinishConditionStatistics(c);
}

namespace {

// Observed when F^2 >= 3 sigma(F^2), with sigma(F^2) = 2 F sigma(F), or 10 when F^2 is about 0
// (such a reflection is never observed).
double ObservedFlag(double f, double sigma) {
  const double f2 = f * f;
  const double sigma2 = std::fabs(f2) < 0.001 ? 10.0 : 2.0 * f * sigma;
  return f2 >= 3.0 * sigma2 ? 1.0 : -1.0;
}

}  // namespace

void RankLaueClassesAndExtinctions(int mode) {
  const bool electron = RadiationKind == kElectron;
  const int iappl = electron ? 1 : 0;
  CrystalSystemFromCell(1, electron ? 1 : 0);
  FixedArray<std::string, kMaxLaueClasses> labels;
  for (int L = 1; L <= LaueClassCount; ++L) {
    std::string s = LaueClassSymbol(L).size() > 2 ? LaueClassSymbol(L).substr(2) : std::string();
    s.resize(kLaueSymbolLength, ' ');
    labels(L) = s;
  }
  UnitWriteLine(OutputUnit, " ");
  const int n = nrefl;
  Array<double, 2> xstore;
  xstore.allocate(26, std::max(n, 1));
  Array<float> spacing;
  spacing.allocate(std::max(n, 1));
  if (electron && !ElectronValueTable.allocated()) ElectronValueTable.allocate(kClasses, kConditions, std::max(n, 1));
  if (electron) ElectronValueTable.fill(0.0f);
  bool all_zero = true;
  for (int L = 1; L <= LaueClassCount; ++L) all_zero = all_zero && LaueClassProb(L) == 0.0f;
  if (all_zero) {
    LaueClassProb(1) = 1.0f;
    LaueClassCount = 1;
  }
  for (int L = 1; L <= LaueClassCount; ++L) {
    if (LaueClassProb(L) <= 0.0f) continue;
    WriteFormatted(OutputUnit, "(2X,A,A)", {"Laue Class   : ", labels(L)});
    if (GuiSessionState > 0) {
      UnitWriteLine(SpgReportUnit, "<big><b><span foreground=\"red\">    Laue Class: " + labels(L) +
                                       "</span></b></big>");
      UnitWriteLine(SpgReportUnit, "");
    }
    PseudoTranslationFlag = iappl;
    if (DebugOutput > 0) WriteListDirected(OutputUnit, {" iappl=", iappl});
    if (mode == 1) SetupLaueClassGroup(L);
    RestoreRunParameters();
    ComputeAtomMomentRatio();
    SaveRunParameters();
    int quiet = 1;
    int status = 0;
    ComputeWilsonPlot(quiet, status);
    if (SearchWilsonPlotFailed(status)) break;
    xstore.fill(0.0);
    for (int r = 1; r <= n; ++r) {
      const int h = MillerIndices(1, r), k = MillerIndices(2, r), l = MillerIndices(3, r);
      xstore(1, r) = h;
      xstore(2, r) = k;
      xstore(3, r) = l;
      xstore(4, r) = Fobs(r);
      xstore(5, r) = SigmaFobs(r);
      if (!electron) xstore(5, r) = ObservedFlag(xstore(4, r), xstore(5, r));
      xstore(5 + L, r) = static_cast<double>(Eobs(r)) * Eobs(r);  // the Wilson statistics leave |E|
      if (electron) xstore(8 + 3 * L, r) = 1.0;
      const float inv = InvDSpacing(CellMetric, h, k, l);
      spacing(r) = inv > 0.0f ? 1.0f / inv : 0.0f;
    }
    ClearAbsenceStatistics();
    for (int c = 1; c <= kClasses; ++c) {
      for (int j = 1; j <= kConditions; ++j) ListedConditions(c, j) = ReflectionConditions(c, j);
    }
    SetSymmetryElementIndex(CrystalSystemCode);
    UnitWriteLine(OutputUnit, " ");
    LaueProbability = LaueClassProb(L);
    if (!electron) ResetGroupNames();
    GatherAbsenceStatistics(xstore, n, L, spacing);
    TestAbsentSubsets(L);
  }
  xstore.deallocate();
  if (electron && ElectronValueTable.allocated()) ElectronValueTable.deallocate();
}

namespace {
const StartValue kStartValues[] = {SubsetCount,          ClassWeight,          ClassMean,
                                   ConditionCount,       ForbiddenTally,       ForbiddenCount,
                                   ForbiddenMean,        ForbiddenWeightedSum, ForbiddenWeight,
                                   ForbiddenRatio,       ForbiddenMax,         ForbiddenMin,
                                   StrongViolationCount, StrongViolationTally, StrongViolationMean,
                                   AllowedTally,         AllowedCount,         AllowedMean,
                                   AllowedWeightedSum,   AllowedWeight,        AllowedRatio,
                                   AbsenceRatio,         ListedConditions,     SymmetryElementIndex,
                                   ElectronValueTable,   LaueProbability,      PseudoTranslationFlag,
                                   ReflectionValue,      CurrentReflection,    CurrentSpacing,
                                   CurrentMultiplicity,  CurrentObservedValue, CurrentEquivalent,
                                   allowed_seen,         forbidden_seen};
}  // namespace

void ResetAbsenceStatistics() { RestoreStartValues(kStartValues); }

}  // namespace ket
