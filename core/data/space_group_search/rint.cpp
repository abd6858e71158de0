#include "core/data/space_group_search/rint.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/spg_list.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

int LaueBoxH = 0, LaueBoxK = 0, LaueBoxL = 0;
ClassOperatorStore LaueClassOperators;
FixedArray<float, 5> LaueRint;
FixedArray<int, 5> LaueIndependentCount;
FixedArray<int, 5> LaueSingleCount;
int AcceptedReflectionCount = 0;
double LaueSumP = 0.0, LaueSumDeviation = 0.0;

namespace {

// A walk never sees more distinct positions than the cubic holohedry's 12 further operators with
// their Friedel mates, plus the class-1 key.
constexpr int kSeenCapacity = 25;
constexpr float kNoValue = -99.0f;

int RowIndex(const ReflectionStore& store, int field, int row) {
  return static_cast<int>(std::lround(store(field, row)));
}

std::array<int, 3> Rotate(const FixedArray<int, kMaxLaueRotations, 3, 3>& rotations, int op, int h, int k, int l) {
  std::array<int, 3> out{};
  for (int i = 1; i <= 3; ++i)
    out[static_cast<std::size_t>(i - 1)] = rotations(op, i, 1) * h + rotations(op, i, 2) * k + rotations(op, i, 3) * l;
  return out;
}

void SwapRows(ReflectionStore& store, int a, int b) {
  std::swap_ranges(&store(1, a), &store(1, a) + rint_store::kWidth, &store(1, b));
}

// Walks the runs of equal key(q) from row 1, negating the key of every member after the first.
// Calls run(first, last) for each run; stops at a representative whose key is 0.1 or less.
template <class RunAction>
void WalkKeyRuns(ReflectionStore& store, int n, int q, RunAction run) {
  const int field = rint_store::Key(q);
  int i = 1;
  while (i <= n) {
    const double key = store(field, i);
    if (key <= 0.1) break;
    int j = i;
    while (j + 1 <= n && store(field, j + 1) == key) ++j;
    run(i, j);
    for (int r = i + 1; r <= j; ++r) store(field, r) = -store(field, r);
    i = j + 1;
  }
}

}  // namespace

float* BoxCell(IndexBox& box, int h, int k, int l) {
  if (std::abs(h) > LaueBoxH || std::abs(k) > LaueBoxK || std::abs(l) > LaueBoxL) return nullptr;
  return &box(h, k, l);
}

void AllocateIndexBox(IndexBox& box, int h_half, int k_half, int l_half) {
  LaueBoxH = h_half;
  LaueBoxK = k_half;
  LaueBoxL = l_half;
  box.deallocate();
  const double cells = (2.0 * h_half + 1.0) * (2.0 * k_half + 1.0) * (2.0 * l_half + 1.0);
  bool failed = !SearchBoxWithinBudget(4.0 * cells);
  if (!failed) {
    try {
      box.allocate(Bounds{-h_half, h_half}, Bounds{-k_half, k_half}, Bounds{-l_half, l_half});
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  }
  if (failed) {
    UnitWriteLine(OutputUnit, " sSphere Allocation error");
    FatalStop("sSphere Allocation error");
  }
  std::fill(box.data(), box.data() + box.size(), -1.0f);
}

void SetupLaueClassGroup(int q) {
  std::string symbol = LaueClassSymbol(q);
  std::string word;
  int rest = 0;
  int word_length = 0;
  TakeFirstWord(symbol, rest, word, word_length);
  ToLowerCase(symbol);
  int count = 0;
  int error = 0;
  CheckSpaceGroupSymbol(symbol, count, error);
  symbol.resize(kSpaceGroupSymbolLength, ' ');
  SymmetryData.SpaceGroupSymbol = symbol;
  int status = 0;
  SetupSpaceGroup(status);
}

void SizeLaueIndexBox(int& h_half, int& k_half, int& l_half) {
  h_half = k_half = l_half = 0;
  for (int q = 1; q <= LaueClassCount; ++q) {
    SetupLaueClassGroup(q);
    LoadLaueClassOperators(q, LaueClassOperators);
    RaiseToCornerImages(LaueClassOperators, SymmetryData.OperatorCount, h_half, k_half, l_half);
    RestoreRunParameters();
  }
}

void RaiseToCornerImages(const ClassOperatorStore& ops, int n, int& h, int& k, int& l) {
  const int hm = MaxIndex(1), km = MaxIndex(2), lm = MaxIndex(3);
  for (int op = 1; op <= std::min(n, kMaxClassOperators); ++op) {
    h = std::max(h, std::abs(ops(op, 1, 1) * hm + ops(op, 1, 2) * km + ops(op, 1, 3) * lm));
    k = std::max(k, std::abs(ops(op, 2, 1) * hm + ops(op, 2, 2) * km + ops(op, 2, 3) * lm));
    l = std::max(l, std::abs(ops(op, 3, 1) * hm + ops(op, 3, 2) * km + ops(op, 3, 3) * lm));
  }
}

int CopyWorkingReflections(ReflectionStore& store, int n) {
  std::fill(store.data(), store.data() + store.size(), 0.0);
  n = std::min(n, static_cast<int>(store.size() / rint_store::kWidth));
  for (int i = 1; i <= n; ++i) {
    store(rint_store::kH, i) = MillerIndices(1, i);
    store(rint_store::kK, i) = MillerIndices(2, i);
    store(rint_store::kL, i) = MillerIndices(3, i);
    store(rint_store::kF, i) = Fobs(i);
    store(rint_store::kSigma, i) = SigmaFobs(i);
  }
  return n;
}

void FillReflectionStore(ReflectionStore& store) { AcceptedReflectionCount = CopyWorkingReflections(store, nrefl); }

void LoadLaueClassOperators(int q, ClassOperatorStore& ops) {
  const int n = std::min(SymmetryData.OperatorCount, kMaxClassOperators);
  for (int k = 1; k <= n; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) ops(k, i, j) = SymmetryData.Rotation(k, j, i);
  for (int k = 1; k <= std::min(n, kMaxLaueRotations); ++k) LaueOpIndex(k, q) = k;
  CrystalSystemCode = CrystalSystemOfFamily(SymmetryData.FamilyCode);
}

void SpreadOverOrbit(IndexBox& box, int h, int k, int l, float v, int q, const ClassOperatorStore& ops) {
  const int n = std::min(SymmetryData.OperatorCount, kMaxLaueRotations);
  for (int idx = 1; idx <= n; ++idx) {
    const int op = LaueOpIndex(idx, q);
    if (op < 1 || op > kMaxClassOperators) continue;
    const int hp = ops(op, 1, 1) * h + ops(op, 1, 2) * k + ops(op, 1, 3) * l;
    const int kp = ops(op, 2, 1) * h + ops(op, 2, 2) * k + ops(op, 2, 3) * l;
    const int lp = ops(op, 3, 1) * h + ops(op, 3, 2) * k + ops(op, 3, 3) * l;
    if (float* cell = BoxCell(box, hp, kp, lp); cell && *cell < 0.0f) *cell = v;
    if (float* cell = BoxCell(box, -hp, -kp, -lp); cell && *cell < 0.0f) *cell = v;
  }
}

void CollectOrbitEquivalents(ReflectionStore& store, IndexBox& box, int q, int row) {
  std::array<int, kSeenCapacity> seen{};
  int seen_count = 0;
  double running = 0.0;
  double reference = 0.0;
  if (q >= 2) {
    running = store(rint_store::Key(1), row);
    seen[seen_count++] = static_cast<int>(std::lround(running));
    reference = store(rint_store::kReference, row);
  }
  const int h = RowIndex(store, rint_store::kH, row);
  const int k = RowIndex(store, rint_store::kK, row);
  const int l = RowIndex(store, rint_store::kL, row);
  bool found = false;
  for (int op = LaueOpFirst(q); op <= LaueOpLast(q); ++op) {
    const std::array<int, 3> image = Rotate(LaueRotations, op, h, k, l);
    for (int s : {1, -1}) {
      const int p1 = s * image[0], p2 = s * image[1], p3 = s * image[2];
      const int code = PackMillerIndex(p1, p2, p3);
      if (std::find(seen.begin(), seen.begin() + seen_count, code) != seen.begin() + seen_count) continue;
      if (seen_count < kSeenCapacity) seen[seen_count++] = code;
      float* cell = BoxCell(box, p1, p2, p3);
      const float p = cell ? *cell : -1.0f;
      if (cell) *cell = -std::fabs(p);
      if (q >= 2 && p > 0.001f) {
        LaueSumP += p;
        LaueSumDeviation += std::fabs(p - reference);
        found = true;
      }
      if (code > running) running = code;
    }
  }
  store(rint_store::Key(q), row) = running;
  if (q >= 2 && !found) ++LaueSingleCount(q);
}

void SortReflectionStore(ReflectionStore& store, int n, int field) { SortStoreRows(store, n, field, true); }

void SortStoreRows(ReflectionStore& store, int n, int field, bool descending) {
  if (n <= 1) return;
  for (int gap = n / 2; gap >= 1; gap /= 2) {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (int j = 1; j <= n - gap; ++j) {
        const double a = store(field, j);
        const double b = store(field, j + gap);
        if (descending ? a < b : a > b) {
          SwapRows(store, j, j + gap);
          exchanged = true;
        }
      }
    }
  }
}

void RintFirstLaueClass(ReflectionStore& store, int n) {
  for (int r = 1; r <= n; ++r) store(rint_store::kReference, r) = store(rint_store::Value(1), r);
  int classes = 0;
  int singles = 0;
  bool merged = false;
  double sum_values = 0.0;
  double sum_deviations = 0.0;
  WalkKeyRuns(store, n, 1, [&](int first, int last) {
    ++classes;
    if (first == last) {
      ++singles;
      return;
    }
    merged = true;
    double sum = 0.0;
    for (int r = first; r <= last; ++r) sum += store(rint_store::Value(1), r);
    const double mean = sum / (last - first + 1);
    store(rint_store::kReference, first) = mean;
    sum_values += sum;
    for (int r = first; r <= last; ++r) sum_deviations += std::fabs(store(rint_store::Value(1), r) - mean);
  });
  LaueIndependentCount(1) = classes;
  LaueSingleCount(1) = singles;
  // All-zero values merge but give no ratio: treated as no equivalents.
  if (merged && sum_values > 0.0) {
    LaueRint(1) = static_cast<float>(100.0 * sum_deviations / sum_values);
  } else {
    LaueRint(1) = kNoValue;
    LaueClassProb(1) = kNoValue;
  }
}

void RintHigherLaueClass(ReflectionStore& store, int n, int q) {
  WalkKeyRuns(store, n, q, [](int, int) {});
  int independent = 0;
  for (int r = 1; r <= n; ++r)
    if (store(rint_store::Key(q), r) > 0.0) ++independent;
  LaueIndependentCount(q) = independent;
  if (LaueSumP > 0.0) {
    LaueRint(q) = static_cast<float>(std::min(100.0, 100.0 * LaueSumDeviation / LaueSumP));
  } else {
    LaueRint(q) = kNoValue;
    LaueClassProb(q) = kNoValue;
  }
}

void RintOfLaueClasses(ReflectionStore& store, IndexBox& box, int& n) {
  for (int q = 1; q <= LaueClassCount; ++q) {
    std::fill(box.data(), box.data() + box.size(), -1.0f);
    SetupLaueClassGroup(q);
    LaueSumP = 0.0;
    LaueSumDeviation = 0.0;
    LaueSingleCount(q) = 0;
    LoadLaueClassOperators(q, LaueClassOperators);
    for (int r = 1; r <= n; ++r) {
      SpreadOverOrbit(box, RowIndex(store, rint_store::kH, r), RowIndex(store, rint_store::kK, r),
                      RowIndex(store, rint_store::kL, r), static_cast<float>(store(rint_store::Value(q), r)), q,
                      LaueClassOperators);
      if (q == 1 || store(rint_store::Key(1), r) > 0.0) CollectOrbitEquivalents(store, box, q, r);
    }
    SortReflectionStore(store, n, rint_store::Key(q));
    if (q == 1) {
      RintFirstLaueClass(store, n);
    } else {
      RintHigherLaueClass(store, n, q);
    }
    SortReflectionStore(store, n, rint_store::Key(1));
    if (q == 1) {
      int representatives = 0;
      for (int r = 1; r <= n; ++r)
        if (store(rint_store::Key(1), r) > 0.1) ++representatives;
      n = representatives;
    }
  }
}

namespace {
const StartValue kStartValues[] = {LaueBoxH,         LaueBoxK,
                                   LaueBoxL,         LaueClassOperators,
                                   LaueRint,         LaueIndependentCount,
                                   LaueSingleCount,  AcceptedReflectionCount,
                                   LaueSumDeviation, LaueSumP};
}  // namespace

void ResetRint() { RestoreStartValues(kStartValues); }

}  // namespace ket
