#include "core/data/normalisation/working_set.hpp"

#include <algorithm>
#include <cmath>

#include "core/blocks/loaded_data.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

Array<float> QCopyA;
Array<float> QCopyB;
Array<int> EquivalentCode;
Array<int> ParentPosition;
Array<float> FListWork;

int ExpandToP1 = 0;
int ExpansionOperatorCount = 0;
int PhasingReflectionLimit = 0;
int LowResolutionMode = 0;
float StrongFThreshold = 0.0f;
int StrongHeadCount = 0;
int StrongECount = 0;
int SelectedReflectionCount = 0;
int PhasingReflectionCountSaved = 0;
int IndexGridRow = 0;
int IndexGridPlane = 0;
int IndexGridOffset = 0;

namespace {

template <class T>
void Grow(Array<T>& a, long n) {
  if (a.allocated() && a.size() >= n) return;
  Array<T> grown(std::max(n, 1L));
  for (long i = 1; i <= (a.allocated() ? a.size() : 0); ++i) grown(i) = a(i);
  a = std::move(grown);
}

// Stored position i into working position p with amplitudes times s, and epsilon/multiplicity.
void CopyStored(int i, int p, float s) {
  for (int c = 1; c <= 3; ++c) MillerIndices(c, p) = StoredHkl(c, i);
  ReflectionClass(p) = StoredClass(i);
  Eobs(p) = StoredE(i);
  Fobs(p) = StoredF(i) * s;
  SigmaFobs(p) = StoredSigmaF(i) * s;
  ReferencePhase(p) = StoredRefPhase(i);
  CentricCode(p) = StoredCentricCode(i);
  CalcAmplitude(p) = StoredFcalc(i);
  Phase(p) = StoredPhase(i);
  ReflectionS2(p) = StoredS2(i);
  Weight(p) = StoredWeight(i);
  FobsSquared(p) = StoredFSquared(i);
  SigmaFobsSquared(p) = StoredSigmaFSquared(i);
  const FixedArray<int, 3> index{StoredHkl(1, i), StoredHkl(2, i), StoredHkl(3, i)};
  ReflectionEpsilon(index, Epsilon(p), Multiplicity(p));
}

void FullCopy(int task, int n, int m) {
  const float s = task == 4 ? std::sqrt(OverallScale) : 1.0f;
  for (int i = 1; i <= n; ++i) {
    CopyStored(i, i, s);
    if (task != 1 || i <= m) RhoMax = std::max(RhoMax, StoredS2(i));
  }
  if (task == 1 && DataKind == 2) {
    for (int i = 1; i <= n; ++i) {
      if (NativeF.allocated()) {
        NativeF(i) = StoredF(i);
        NativeSigmaF(i) = StoredSigmaF(i);
      }
      if (!NormDerivF.allocated() || !StoredDerivF.allocated()) continue;
      for (int j = 1; j <= DerivativeCount; ++j) {
        NormDerivF(i, j) = StoredDerivF(i, j);
        NormDerivSigmaF(i, j) = StoredDerivSigmaF(i, j);
        NormDerivThird(i, j) = StoredDerivThird(i, j);
      }
    }
  }
  if (task == 4) StrongHeadCount = m;
  if (task == 6) StrongHeadCount = SeventyPercent(m);
}

// Task 2 without expansion: the measured reflections, each at the next position.
void ExpansionCopy(int m) {
  IndexGridRow = 2 * MaxIndex(3) + 1;
  IndexGridPlane = (2 * MaxIndex(2) + 1) * IndexGridRow;
  IndexGridOffset = MaxIndex(1) * IndexGridPlane + MaxIndex(2) * IndexGridRow + MaxIndex(3);
  const float s = DataKind == 0 ? std::sqrt(OverallScale) : 1.0f;
  PhasingReflectionCountSaved = nstr;
  for (int i = 1; i <= m; ++i) {
    ReflectionClass(i) = StoredClass(i);
    for (int c = 1; c <= 3; ++c) MillerIndices(c, i) = StoredHkl(c, i);
    ReferencePhase(i) = StoredRefPhase(i);
    Eobs(i) = StoredE(i);
    ReflectionS2(i) = StoredS2(i);
    FobsSquared(i) = StoredFSquared(i);
    SigmaFobsSquared(i) = StoredSigmaFSquared(i);
    Fobs(i) = StoredF(i) * s;
    SigmaFobs(i) = StoredSigmaF(i) * s;
    CentricCode(i) = StoredCentricCode(i);
    EquivalentCode(i) = i;
    RhoMax = std::max(RhoMax, StoredS2(i));
  }
}

// Moves working positions from .. to down to start at target, keeping their order.
void MoveBlock(int from, int to, int target) {
  for (int p = from; p <= to; ++p, ++target) {
    for (int c = 1; c <= 3; ++c) MillerIndices(c, target) = MillerIndices(c, p);
    Eobs(target) = Eobs(p);
    Fobs(target) = Fobs(p);
    ReferencePhase(target) = ReferencePhase(p);
    Phase(target) = Phase(p);
    Weight(target) = Weight(p);
    CalcAmplitude(target) = CalcAmplitude(p);
    Multiplicity(target) = Multiplicity(p);
    Epsilon(target) = Epsilon(p);
    SigmaFobs(target) = SigmaFobs(p);
    CentricCode(target) = CentricCode(p);
    ReflectionS2(target) = ReflectionS2(p);
    EquivalentCode(target) = EquivalentCode(p);
  }
}

// Tasks 3 and 33: strong reflections at the head in stored order, the other measured ones
// behind them in reverse order, unmeasured ones at their own positions.
void PhasingOrder(int task, int n) {
  const bool full = task == 3;
  const float s = (!full || DataKind == 0) ? std::sqrt(OverallScale) : 1.0f;
  if (full && ExtendedReflectionCount == 0) nrefl = n - AddedReflectionCount;
  const int m = nrefl;
  StrongHeadCount = 0;
  int b = m + 1;
  const int d = CurrentDerivative;
  const bool derivative = full && DataKind == 2 && StoredDerivF.allocated() && d >= 1 && d <= StoredDerivF.size(2);
  for (int i = 1; i <= n; ++i) {
    ReflectionClass(i) = StoredClass(i);
    const FixedArray<int, 3> index{StoredHkl(1, i), StoredHkl(2, i), StoredHkl(3, i)};
    float eps = 1.0f;
    int mult = 1;
    ReflectionEpsilon(index, eps, mult);
    float f = StoredF(i);
    float e = StoredE(i);
    float sigma = StoredSigmaF(i);
    if (full && i > m) f = e = -1.0f;
    if (derivative) {
      f = StoredDerivF(i, d);
      e = StoredDerivThird(i, d);
      sigma = StoredDerivSigmaF(i, d);
    }
    int p = 0;
    if (!full && i > m) {
      p = i;
    } else {
      if (full && i <= m) RhoMax = std::max(RhoMax, StoredS2(i));
      bool strong = false;
      if (full && (LowResolutionMode == 1 || DataKind == 2)) {
        strong = true;
      } else {
        if (e >= 0.8f) {
          strong = true;
          ++StrongECount;
        }
        if (i <= PhasingReflectionLimit && e > StrongEThreshold) strong = true;
        if (f > StrongFThreshold) strong = true;
      }
      if (strong) {
        p = ++StrongHeadCount;
      } else if (i > m) {
        p = i;
      } else {
        p = --b;
      }
    }
    for (int c = 1; c <= 3; ++c) MillerIndices(c, p) = index(c);
    ReferencePhase(p) = StoredRefPhase(i);
    CalcAmplitude(p) = StoredFcalc(i);
    ReflectionS2(p) = StoredS2(i);
    Eobs(p) = e;
    Fobs(p) = f * s;
    SigmaFobs(p) = sigma * s;
    Epsilon(p) = eps;
    Multiplicity(p) = mult;
    CentricCode(p) = StoredCentricCode(i);
    if (full) {
      Phase(p) = StoredPhase(i);
      Weight(p) = StoredWeight(i);
      EquivalentCode(p) = 100 + StoredCentricCode(i);
      ParentPosition(p) = p;
    }
  }
  if (full && DataKind != 0) {
    StrongHeadCount = SeventyPercent(n);
  } else if (b != StrongHeadCount + 1) {
    MoveBlock(b, m, StrongHeadCount + 1);
  }
}

void SelectByClass(int task, int n) {
  RhoMax = 0.0f;
  int p = 0;
  for (int i = 1; i <= n; ++i) {
    if (!TaskSelectsClass(task, StoredClass(i))) continue;
    CopyStored(i, ++p, 1.0f);
    RhoMax = std::max(RhoMax, StoredS2(i));
  }
  SelectedReflectionCount = p;
}

}  // namespace

int SeventyPercent(int n) { return static_cast<int>(static_cast<float>(n) * 0.7f); }

void EnsureWorkingVectors() {
  const long n = std::max<long>(RiflessiCapacity(), nreflDim);
  Grow(QCopyA, n);
  Grow(QCopyB, n);
  Grow(EquivalentCode, n);
  Grow(ParentPosition, n);
  Grow(FListWork, n);
}

void PrepareWorkingReflections(int& status, int& task) {
  StrongECount = 0;
  status = 0;
  RhoMax = 0.0f;
  const int loaded = LoadedDataStatus(data_flag::kReflections);
  RestoreRunParameters();
  if (loaded == 0) {
    // The restore marks the reflections as loaded; nothing is, so the mark is taken back.
    LoadedDataStatus(data_flag::kReflections) = 0;
    MessageText = "No reflections supplied !!!";
    int answer = 0;
    ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
    status = -1;
    return;
  }
  if (ExpandToP1 == 1) {
    if (task == 2 || task == 3) {
      // The generator of symmetry equivalents is not part of this build: refuse rather than
      // hand back a list without them.
      MessageText = "Expansion of the reflections to P1 is not available";
      int answer = 0;
      ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
      status = -1;
      return;
    }
    nrefltot = nrefl;
    ExtendedReflectionCount = 0;
  } else {
    nreflDim = nrefltot;
  }
  // Never read past the stored list nor write past the working list.
  const int stored = StoredHkl.allocated() ? static_cast<int>(StoredHkl.size(2)) : 0;
  const int n = std::min(nrefltot, stored);
  if (n > 0 && RiflessiCapacity() < n) {
    const int saved = nreflDim;
    nreflDim = n;
    AllocRiflessi(kAllocate);
    nreflDim = saved;
  }
  EnsureWorkingVectors();
  const int m = std::min(nrefl, n);
  switch (task) {
    case 1:
    case 4:
    case 5:
    case 6:
      FullCopy(task, n, m);
      break;
    case 2:
      ExpansionCopy(m);
      break;
    case 3:
    case 33:
      PhasingOrder(task, n);
      break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
      SelectByClass(task, n);
      break;
    default:
      break;
  }
}

namespace {
const StartValue kStartValues[] = {QCopyA,
                                   QCopyB,
                                   EquivalentCode,
                                   ParentPosition,
                                   FListWork,
                                   ExpandToP1,
                                   ExpansionOperatorCount,
                                   PhasingReflectionLimit,
                                   LowResolutionMode,
                                   StrongFThreshold,
                                   StrongHeadCount,
                                   StrongECount,
                                   SelectedReflectionCount,
                                   PhasingReflectionCountSaved,
                                   IndexGridRow,
                                   IndexGridPlane,
                                   IndexGridOffset};
}  // namespace

void ResetWorkingSet() { RestoreStartValues(kStartValues); }

}  // namespace ket
