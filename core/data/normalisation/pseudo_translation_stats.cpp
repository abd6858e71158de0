#include "core/data/normalisation/pseudo_translation_stats.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/pseudo_translation.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/text/text.hpp"
#include "core/data/normalisation/cell_content_input.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

PSEUDO_TRANSLATION_CLASS_LIST PseudoTranslationClassList;
float PseudoTranslationFraction = 0.0f;
float PseudoTranslationFitSlope = 0.0f;
float PseudoTranslationFitIntercept = 0.0f;
int PseudoTranslationLowResolutionFlag = 0;
float OptimisationHighResolution = 0.0f;
float OptimisationLowResolution = 0.0f;
int LaueTypeCode = 0;
int GraphWindowMode = 0;

namespace {

using Condition = FixedArray<int, 4>;  // a, b, c, N: a h + b k + c l = N n

constexpr int kBins = 1024;
constexpr int kMaxStrong = 1000;
constexpr float kAcceptance = 0.5f;
constexpr int kDetectedClass = 73;
constexpr int kLastCatalogueClass = 72;
constexpr int kMaxRatios = 12;

bool Satisfies(const Condition& c, int h, int k, int l) {
  return c(4) != 0 && (c(1) * h + c(2) * k + c(3) * l) % c(4) == 0;
}

// --- detection ---

struct StrongReflection {
  int position;
  float e2;
};

struct DetectionState {
  PSEUDO_DETECTION_STORE store;
  std::vector<Condition> centring;
  std::vector<StrongReflection> strong;
  FixedArray<int, 3> single_axis_slot;  // store slot of the single-axis condition on h, k, l (0 none)
};

std::vector<Condition> CentringConditions(int lattice_type) {
  switch (lattice_type) {
    case 2:
      return {{0, 1, 1, 2}};
    case 3:
      return {{1, 0, 1, 2}};
    case 4:
      return {{1, 1, 0, 2}};
    case 5:
      return {{1, 1, 1, 2}};
    case 6:
      return {{0, 1, 1, 2}, {1, 0, 1, 2}, {1, 1, 0, 2}};
    case 7:
      return {{-1, 1, 1, 3}};
    default:
      return {};
  }
}

int Store(PSEUDO_DETECTION_STORE& store, const Condition& c, int fraction) {
  if (store.Count >= kDetectionStoreSize) return 0;
  ++store.Count;
  for (int w = 1; w <= 4; ++w) store.Conditions(w, store.Count) = c(w);
  store.Conditions(5, store.Count) = fraction;
  return store.Count;
}

void Delete(PSEUDO_DETECTION_STORE& store, int slot) {
  for (int w = 1; w <= 5; ++w) store.Conditions(w, slot) = 0;
}

// Periods along each axis from histograms over index values (or differences) 1 .. 1024.
void FindAxisPeriods(FixedArray<float, kBins, 3>& histogram, FixedArray<int, 3>& periods, int& axis_count,
                       float acceptance, DetectionState& state, bool store_direct) {
  axis_count = 1;
  for (int axis = 1; axis <= 3; ++axis) {
    std::array<float, kBins + 1> original{};
    float total = 0.0f;
    for (int v = 1; v <= kBins; ++v) {
      original[static_cast<std::size_t>(v)] = histogram(v, axis);
      total += histogram(v, axis);
    }
    periods(axis) = 1;
    float best = 0.0f;
    bool found = false;
    for (int m = 2; m <= kBins; ++m) {
      if (original[static_cast<std::size_t>(m)] < 0.01f) continue;
      bool stored = false;
      for (int s = 1; s <= state.store.Count; ++s) {
        stored = stored || (state.store.Conditions(axis, s) == 1 && state.store.Conditions(4, s) == m);
      }
      float off = 0.0f;
      for (int v = 1; v <= kBins; ++v) {
        if (original[static_cast<std::size_t>(v)] >= 0.01f && v % m != 0) off += original[static_cast<std::size_t>(v)];
      }
      if (stored || off / total >= 0.6f * acceptance) {
        histogram(m, axis) = 0.0f;
        continue;
      }
      if (!found || off <= best) {
        best = off;
        periods(axis) = m;
        found = true;
      }
    }
    if (found) {
      for (int v = 2; v <= kBins; ++v) {
        if (histogram(v, axis) >= 0.01f && v % periods(axis) == 0) periods(axis) = v;
      }
    }
    if (periods(axis) >= 2) ++axis_count;
  }
  if (!store_direct) return;
  for (int axis = 1; axis <= 3; ++axis) {
    if (periods(axis) < 2) continue;
    Condition c{0, 0, 0, periods(axis)};
    c(axis) = 1;
    state.single_axis_slot(axis) = Store(state.store, c, 0);
    periods(axis) = 1;
  }
}

// Accepts a condition that most of the strong scattering obeys and that is no centring condition.
void TestIndexCondition(const Condition& c, int& accepted, DetectionState& state) {
  accepted = 0;
  for (const Condition& centring : state.centring) {
    if (centring(1) == c(1) && centring(2) == c(2) && centring(3) == c(3) && centring(4) == c(4)) return;
  }
  float violating = 0.0f, all = 0.0f;
  for (const StrongReflection& r : state.strong) {
    all += r.e2;
    if (!Satisfies(c, MillerIndices(1, r.position), MillerIndices(2, r.position), MillerIndices(3, r.position))) {
      violating += r.e2;
    }
  }
  const float f = all > 0.0f ? violating / all : 1.0f;
  if (f > 0.6f * kAcceptance) return;
  if (Store(state.store, c, TruncateInto(1.0e6f * f, 0, 1000000)) > 0) accepted = 1;
}

}  // namespace

void LeastCommonMultiple(int i, int j, int k, int& result) {
  std::array<int, 3> v{std::max(i, 1), std::max(j, 1), std::max(k, 1)};
  result = 1;
  while (v[0] != 1 || v[1] != 1 || v[2] != 1) {
    int d = 2;
    while (d <= kBins && v[0] % d != 0 && v[1] % d != 0 && v[2] % d != 0) ++d;
    if (d > kBins) break;
    for (int& x : v) {
      if (x % d == 0) x /= d;
    }
    result *= d;
  }
}

void CommonDivisorTest(int a, int b, int c, int value, int& flag) {
  int d = 1;
  for (int t = 9; t >= 1; --t) {
    if (a % t == 0 && b % t == 0 && c % t == 0) {
      d = t;
      break;
    }
  }
  flag = (d >= 2 && value != 0 && d % value == 0) ? 0 : 1;
}

void DetectPseudoTranslation(int lattice_type, float threshold, int& examined,
                             std::vector<FixedArray<int, 4>>& detected) {
  DetectionState state;
  state.centring = CentringConditions(lattice_type);
  FixedArray<int, 3> periods{1, 1, 1};
  FixedArray<float, kBins, 3> histogram;
  examined = 0;
  detected.clear();
  for (int i = 1; i <= nrefl && static_cast<int>(state.strong.size()) < kMaxStrong; ++i) {
    if (EquivalentCode(i) != 1) continue;
    ++examined;
    const float e2 = Eobs(i);
    if (std::sqrt(std::max(e2, 0.0f)) < threshold) continue;
    for (int axis = 1; axis <= 3; ++axis) {
      const int v = std::abs(MillerIndices(axis, i));
      if (v >= 1 && v <= kBins) histogram(v, axis) += e2;
    }
    state.strong.push_back({i, e2});
  }
  int axis_count = 0;
  FindAxisPeriods(histogram, periods, axis_count, kAcceptance, state, true);

  // Periods of the index differences of pairs that differ along one axis only.
  histogram.fill(0.0f);
  for (std::size_t a = 0; a < state.strong.size(); ++a) {
    for (std::size_t b = a + 1; b < state.strong.size(); ++b) {
      int axis = 0, differing = 0;
      for (int x = 1; x <= 3; ++x) {
        if (MillerIndices(x, state.strong[a].position) != MillerIndices(x, state.strong[b].position)) {
          ++differing;
          axis = x;
        }
      }
      if (differing != 1) continue;
      const int d =
          std::abs(MillerIndices(axis, state.strong[a].position) - MillerIndices(axis, state.strong[b].position));
      if (d <= kBins) histogram(d, axis) += state.strong[a].e2 + state.strong[b].e2;
    }
  }
  FindAxisPeriods(histogram, periods, axis_count, kAcceptance, state, false);

  // Combined conditions of two axes, then of all three.
  std::vector<int> two_axis;
  int three_axis = 0;
  if (axis_count >= 3) {
    const int pairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
    for (const auto& pair : pairs) {
      if (two_axis.size() >= 2) break;
      const int p1 = periods(pair[0]), p2 = periods(pair[1]);
      if (p1 < 2 && p2 < 2) continue;
      int lcm = 1;
      LeastCommonMultiple(p1, p2, 1, lcm);
      for (int sign : {1, -1}) {
        Condition c{0, 0, 0, lcm};
        c(pair[0]) = lcm / p1;
        c(pair[1]) = sign * (lcm / p2);
        int accepted = 0;
        TestIndexCondition(c, accepted, state);
        if (accepted == 1) {
          two_axis.push_back(state.store.Count);
          break;
        }
        if (lcm == 2) break;
      }
    }
    if (periods(1) >= 2 && periods(2) >= 2 && periods(3) >= 2) {
      int lcm = 1;
      LeastCommonMultiple(periods(1), periods(2), periods(3), lcm);
      for (const auto& [s1, s2] : {std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{-1, -1}}) {
        const Condition c{s1 * lcm / periods(1), s2 * lcm / periods(2), lcm / periods(3), lcm};
        int accepted = 0;
        TestIndexCondition(c, accepted, state);
        if (accepted == 1) {
          three_axis = state.store.Count;
          break;
        }
      }
    }
  }
  PSEUDO_DETECTION_STORE& store = state.store;
  if (three_axis > 0) {
    bool smallest = !two_axis.empty();
    for (int s : two_axis) smallest = smallest && store.Conditions(5, three_axis) < store.Conditions(5, s);
    if (smallest) {
      for (int s : two_axis) Delete(store, s);
      two_axis.clear();
    } else {
      Delete(store, three_axis);
      three_axis = 0;
    }
  }
  // A single-axis condition implied by an accepted combined condition is dropped.
  std::vector<int> combined = two_axis;
  if (three_axis > 0) combined.push_back(three_axis);
  for (int axis = 3; axis >= 1; --axis) {
    const int slot = state.single_axis_slot(axis);
    if (slot == 0) continue;
    for (int s : combined) {
      const int c = store.Conditions(axis, s);
      if (c == 0) continue;
      int others[3], n = 0;
      for (int x = 1; x <= 3; ++x) {
        if (x != axis) others[n++] = store.Conditions(x, s);
      }
      int flag = 1;
      CommonDivisorTest(others[0], others[1], store.Conditions(4, s), std::abs(c), flag);
      if (flag == 0) {
        Delete(store, slot);
        break;
      }
    }
  }
  for (int s = 1; s <= store.Count; ++s) {
    if (store.Conditions(4, s) != 0) {
      detected.push_back(
          {store.Conditions(1, s), store.Conditions(2, s), store.Conditions(3, s), store.Conditions(4, s)});
    }
  }
}

namespace {

// Classes examined for each crystal family (rows of the active-class table).
const std::set<int>& ExaminedClasses(int row) {
  static const std::array<std::set<int>, 6> rows = [] {
    std::array<std::set<int>, 6> r;
    for (int j = 1; j <= 74; ++j) r[0].insert(j);
    for (int j = 1; j <= 74; ++j) {
      if (!std::set<int>{17, 18, 19, 21, 42, 43, 45, 46, 47, 49}.count(j)) r[1].insert(j);
    }
    for (int j = 1; j <= 74; ++j) {
      if (j <= 15 || (j >= 22 && j <= 40) || j >= 50) r[2].insert(j);
    }
    r[3] = {1,  2,  4,  5,  6,  7,  9,  11, 12, 13, 15, 22, 23, 25, 26, 28, 29, 30, 32, 34,
            35, 36, 39, 50, 51, 52, 56, 57, 58, 59, 61, 62, 65, 66, 68, 70, 71, 72, 73, 74};
    r[4] = {1,  2,  4,  5,  9,  11, 13, 15, 17, 18, 19, 22, 23, 26, 28, 29, 30,
            32, 33, 34, 35, 51, 52, 53, 57, 59, 61, 62, 63, 65, 68, 72, 73, 74};
    r[5] = {1, 2, 5, 6, 9, 15, 22, 25, 28, 29, 32, 35, 36, 50, 51, 56, 57, 59, 60, 65, 71, 72, 73, 74};
    return r;
  }();
  return rows[static_cast<std::size_t>(row - 1)];
}

Condition ClassCondition(int class_number, int which) {
  Condition c;
  for (int w = 1; w <= 4; ++w) c(w) = PseudoGenerators(4 * (which - 1) + w, class_number);
  return c;
}

int ModulusProduct(int class_number) {
  int product = 1;
  for (int g = 1; g <= PseudoGeneratorCount(class_number); ++g) product *= ClassCondition(class_number, g)(4);
  return product;
}

// Equivalents of reflection i under the point group (compact operators, their inverses in a
// centrosymmetric group).
int Equivalents(int i, std::vector<FixedArray<int, 3>>& out) {
  out.clear();
  const FixedArray<int, 3> h{MillerIndices(1, i), MillerIndices(2, i), MillerIndices(3, i)};
  FixedArray<int, 3> t;
  for (int j = 1; j <= SymmetryData.OperatorCount; ++j) {
    TransformIndexByOperator(h, j, t);
    out.push_back(t);
    if (SymmetryData.Centrosymmetric == 1) out.push_back({-t(1), -t(2), -t(3)});
  }
  return static_cast<int>(out.size());
}

float InClassFraction(int class_number, const std::vector<FixedArray<int, 3>>& eq) {
  float count = 0.0f;
  for (const auto& h : eq) {
    bool in = true;
    for (int g = 1; g <= PseudoGeneratorCount(class_number); ++g)
      in = in && Satisfies(ClassCondition(class_number, g), h(1), h(2), h(3));
    count += in ? 1.0f : 0.0f;
  }
  return count;
}

// One class or shell's table of distinct expected ratios v with sum m E^2 and sum m.
struct RatioTable {
  int count = 0;
  std::array<float, kMaxRatios> v{}, t{}, w{};
  void Add(float value, float me2, float m) {
    int g = 0;
    while (g < count && std::abs(v[static_cast<std::size_t>(g)] - value) >= 0.001f) ++g;
    if (g == count) {
      if (count == kMaxRatios) return;  // no room: the value is left out
      v[static_cast<std::size_t>(count++)] = value;
    }
    t[static_cast<std::size_t>(g)] += me2;
    w[static_cast<std::size_t>(g)] += m;
  }
  // sum (T/W - v) W / (1 - v) over the usable ratios, and their sum of W.
  void Estimate(float& numerator, float& weight) const {
    numerator = weight = 0.0f;
    for (int g = 0; g < count; ++g) {
      const std::size_t k = static_cast<std::size_t>(g);
      if (w[k] <= 1e-5f || 1.0f - v[k] <= 1e-5f) continue;
      numerator += (t[k] / w[k] - v[k]) * w[k] / (1.0f - v[k]);
      weight += w[k];
    }
  }
};

std::string SqueezedRange(float d_low, float d_high) {
  std::string text = "(" + EditF(d_low, 6, 2) + " -" + EditF(d_high, 6, 2) + ")";
  int length = 0;
  SqueezeText(text, length);
  return text.substr(0, static_cast<std::size_t>(length));
}

float RhoOfD(float d) {
  const float r = 0.5f / d;
  return r * r;
}

// One condition as the renormalisation report writes it: a h+b k+c l=N n.
std::string PlainCondition(const Condition& c) {
  return EditI(c(1), 1) + "h+" + EditI(c(2), 1) + "k+" + EditI(c(3), 1) + "l=" + EditI(c(4), 2) + "n";
}

// Number and mean renormalised E^2 (QCopyA) of the reflections in each examined class.
void ReportRenormalisedClasses(const std::vector<int>& classes, std::vector<FixedArray<int, 3>>& eq) {
  WriteListingLine("");
  WriteListingLine("");
  WriteListingLine("");
  WriteListingLine(Blanks(15) + "Pseudo-translation statistic after renormalization");
  WriteListingLine("");
  WriteListingLine(Blanks(3) + Blanks(18) + "number <E**2>    " + Blanks(18) + "number <E**2>    ");
  std::vector<float> count(kPseudoSlotCount + 1, 0.0f), sum(kPseudoSlotCount + 1, 0.0f);
  for (int i = 1; i <= nrefl; ++i) {
    if (EquivalentCode(i) != 1) continue;
    Equivalents(i, eq);
    const float m = static_cast<float>(Multiplicity(i));
    for (int j : classes) {
      if (InClassFraction(j, eq) <= 1e-5f) continue;
      count[static_cast<std::size_t>(j)] += m;
      sum[static_cast<std::size_t>(j)] += m * QCopyA(i);
    }
  }
  auto entry = [&](int j, const std::string& conditions) {
    const float n = count[static_cast<std::size_t>(j)];
    return Blanks(4) + EditI(j, 3) + ") " + conditions + EditI(std::lround(n), 6) +
           EditF(n > 0.0f ? sum[static_cast<std::size_t>(j)] / n : 0.0f, 6, 3) + Blanks(2);
  };
  std::string line;
  int in_line = 0;
  for (int j : classes) {
    if (PseudoGeneratorCount(j) != 1) continue;
    line += entry(j, PlainCondition(ClassCondition(j, 1)));
    if (++in_line == 2) {
      WriteListingLine(line);
      line.clear();
      in_line = 0;
    }
  }
  if (in_line > 0) WriteListingLine(line);
  WriteListingLine("           number <E**2>");
  for (int j : classes) {
    if (PseudoGeneratorCount(j) < 2) continue;
    std::string conditions;
    for (int g = 1; g <= PseudoGeneratorCount(j); ++g) {
      conditions += (g > 1 ? "   &  " : "") + PlainCondition(ClassCondition(j, g));
    }
    WriteListingLine(entry(j, conditions));
  }
}

}  // namespace

std::string ClassConditionText(int class_number) {
  std::string text;
  for (int g = PseudoGeneratorCount(class_number); g >= 1; --g) {
    const Condition c = ClassCondition(class_number, g);
    std::string terms;
    const char letters[3] = {'h', 'k', 'l'};
    for (int x = 1; x <= 3; ++x) {
      if (c(x) == 0) continue;
      std::string coefficient = c(x) == 1 ? "" : (c(x) > 0 ? EditI(c(x), 1) : EditI(c(x), 2));
      terms += "+" + coefficient + letters[x - 1];
    }
    if (!terms.empty()) terms[0] = ' ';
    const std::string condition = terms + " =" + EditI(c(4), 2) + "n";
    text = g == PseudoGeneratorCount(class_number) ? condition : condition + " &  " + text;
  }
  if (text.size() > 35) text = text.substr(text.size() - 35);
  return Blanks(36 - static_cast<int>(text.size())) + text;
}

namespace {

void PrintSectionHeader(bool low_resolution_call) {
  WriteListingLine("");
  WriteListingLine("");
  WriteListingLine(" " + std::string(78, '+'));
  WriteListingLine("");
  WriteListingLine(low_resolution_call ? Blanks(14) + "***   PSEUDO-TRANSLATION SECTION AT LOW RESOLUTION    ***"
                           : Blanks(22) + "***   PSEUDO-TRANSLATION SECTION  ***");
  WriteListingLine("");
  std::string title = JobTitle;
  title.resize(80, ' ');
  WriteListingLine(" " + title);
  WriteListingLine("");
}

// The reflections examined (EquivalentCode 1): at low resolution those of the resolution range,
// which d_high and d_low bring back, otherwise all.
void SelectReflections(bool low_resolution_call, float& d_high, float& d_low) {
  d_high = OptimisationHighResolution;
  d_low = OptimisationLowResolution;
  if (LowResolutionMode != 0) {
    GraphWindowMode = 2;
    if (low_resolution_call) {
      d_high = 1.5f * d_high;
      OptimisationHighResolution = d_high;
    } else {
      // The working range of the data, in place of a choice by the optimisation set-up.
      d_high = OptimisationHighResolution = HighResolutionLimit;
      d_low = OptimisationLowResolution = LowResolutionLimit;
    }
    RhoMax = RhoOfD(d_high);
    const float rho_low = RhoOfD(d_low);
    int selected_count = 0;
    for (int i = 1; i <= nrefl; ++i) {
      EquivalentCode(i) = (ReflectionS2(i) >= rho_low && ReflectionS2(i) <= RhoMax) ? 1 : 0;
      selected_count += EquivalentCode(i);
    }
    WriteListingLine(Blanks(7) + EditI(selected_count, 6) + " reflections selected using resolution range " +
         SqueezedRange(d_low, d_high));
    WriteListingLine("");
  } else {
    for (long i = 1; i <= std::min<long>(nreflDim, EquivalentCode.size()); ++i) EquivalentCode(i) = 1;
  }
}

// The class found in the data becomes class 73; true when it is none of the catalogue's.
bool TakeDetectedClass() {
  int examined_count = 0;
  std::vector<FixedArray<int, 4>> detected;
  DetectPseudoTranslation(SymmetryData.LatticeType, StrongEThreshold, examined_count, detected);
  PseudoGeneratorCount(kDetectedClass) = static_cast<int>(std::min<std::size_t>(detected.size(), 3));
  for (int g = 1; g <= 3; ++g) {
    for (int w = 1; w <= 4; ++w) {
      PseudoGenerators(4 * (g - 1) + w, kDetectedClass) =
          g <= static_cast<int>(detected.size()) ? detected[static_cast<std::size_t>(g - 1)](w) : 1;
    }
  }
  bool detected_new = PseudoGeneratorCount(kDetectedClass) >= 1;
  for (int j = 2; j <= kLastCatalogueClass && detected_new; ++j) {
    bool same = true;
    for (int w = 1; w <= 12; ++w) same = same && PseudoGenerators(w, j) == PseudoGenerators(w, kDetectedClass);
    detected_new = !same;
  }
  return detected_new;
}

// The classes examined for the crystal family, with the detected one when it is new.
std::vector<int> ClassesOfFamily(bool detected_new) {
  const int row = (LaueTypeCode >= 1 && LaueTypeCode <= 6) ? LaueTypeCode : 1;
  const std::set<int>& active = ExaminedClasses(row);
  std::vector<int> classes;
  for (int j = 2; j <= kLastCatalogueClass; ++j) {
    if (active.count(j)) classes.push_back(j);
  }
  if (detected_new && active.count(kDetectedClass)) classes.push_back(kDetectedClass);
  return classes;
}

// The sums of E^2 inside and outside each class and its table of expected ratios; returns the
// mean E^2 of the examined reflections (1 without any).
float AccumulateClassSums(const std::vector<int>& classes, std::vector<RatioTable>& ratios) {
  float sum_e2 = 0.0f, sum_m = 0.0f;
  std::vector<FixedArray<int, 3>> eq;
  const int tick = nrefl / 10;
  for (int i = 1; i <= nrefl; ++i) {
    if (tick > 0 && i % tick == 0) ReportProgress(" ", i / tick, 10);
    if (EquivalentCode(i) != 1) continue;
    const float m = static_cast<float>(Multiplicity(i));
    const float e2 = Eobs(i);
    sum_e2 += m * e2;
    sum_m += m;
    const int g = Equivalents(i, eq);
    for (int j : classes) {
      const float phi = InClassFraction(j, eq);
      const float v = static_cast<float>(ModulusProduct(j)) * phi / static_cast<float>(g);
      ratios[static_cast<std::size_t>(j)].Add(v, m * e2, m);
      if (phi > 1e-5f) {
        PseudoInSum(j) += m * e2;
        PseudoInWeight(j) += Multiplicity(i);
      } else {
        PseudoOutSum(j) += m * e2;
        PseudoOutWeight(j) += Multiplicity(i);
      }
    }
  }
  return sum_m > 0.0f ? sum_e2 / sum_m : 1.0f;
}

// The figures of each class, indexed by class number: its relative mean E^2, figure of merit,
// estimated fraction x and m.f.s.p.
struct ClassFigures {
  std::array<float, kPseudoSlotCount + 1> in_mean{}, fom{}, estimate{}, mfsp{};
};

ClassFigures ComputeClassFigures(const std::vector<int>& classes, const std::vector<RatioTable>& ratios,
                                 float mean_e2, float n_eff) {
  ClassFigures f;
  for (int j : classes) {
    const float n_in = PseudoInWeight(j) < 1 ? 1.0f : static_cast<float>(PseudoInWeight(j));
    f.in_mean[static_cast<std::size_t>(j)] = PseudoInSum(j) / (mean_e2 * n_in);
    if (PseudoOutWeight(j) < 1) continue;
    const float out_mean = PseudoOutSum(j) / static_cast<float>(PseudoOutWeight(j));
    float numerator = 0.0f, weight = 0.0f;
    ratios[static_cast<std::size_t>(j)].Estimate(numerator, weight);
    if (weight < 1e-5f) continue;
    const float x = numerator / weight;
    if (n_eff * (1.0f - x) < 0.0f) continue;
    f.estimate[static_cast<std::size_t>(j)] = x;
    f.mfsp[static_cast<std::size_t>(j)] = std::min(1.0f, 1.0f - x);
    if (out_mean > 0.001f && out_mean < 1.0f)
      f.fom[static_cast<std::size_t>(j)] = f.in_mean[static_cast<std::size_t>(j)] / out_mean;
  }
  return f;
}

// The 74 places in decreasing figure of merit: rank[r] the class at place r, key[r] its figure.
struct ClassRanking {
  std::array<int, kPseudoSlotCount + 1> rank{};
  std::array<float, kPseudoSlotCount + 1> key{};
};

// A diminishing-increment sort, whose order among equal figures the listing keeps.
ClassRanking RankClasses(const ClassFigures& figures) {
  ClassRanking ranking;
  std::array<int, kPseudoSlotCount + 1>& rank = ranking.rank;
  std::array<float, kPseudoSlotCount + 1>& key = ranking.key;
  for (int j = 1; j <= kPseudoSlotCount; ++j) {
    rank[static_cast<std::size_t>(j)] = j;
    key[static_cast<std::size_t>(j)] = figures.fom[static_cast<std::size_t>(j)];
  }
  for (int gap : {37, 18, 9, 4, 2, 1}) {
    for (int i = gap + 1; i <= kPseudoSlotCount; ++i) {
      for (int j = i; j > gap && key[static_cast<std::size_t>(j - gap)] < key[static_cast<std::size_t>(j)]; j -= gap) {
        std::swap(key[static_cast<std::size_t>(j - gap)], key[static_cast<std::size_t>(j)]);
        std::swap(rank[static_cast<std::size_t>(j - gap)], rank[static_cast<std::size_t>(j)]);
      }
    }
  }
  return ranking;
}

void PrintAffectedClassesHeader() {
  WriteListingLine(Blanks(3) + "Class(es) of reflections probably affected" + " by pseudotranslational effects:");
  WriteListingLine("");
  WriteListingLine(Blanks(28) + "condition   number of   <E**2>  figure   (m.f.s.p.)");
  WriteListingLine(Blanks(39) + "reflections         of merit");
  WriteListingLine("");
}

// The class chosen as the pseudo-translation of the data: its fraction, the p and q of its
// estimate and its conditions.
void TakeChosenClass(int j, const ClassFigures& figures, float n_eff, float& q, float& p, int& selected) {
  PseudoTranslationFound = 1;
  PseudoTranslationFraction = figures.mfsp[static_cast<std::size_t>(j)];
  q = n_eff * (1.0f - figures.estimate[static_cast<std::size_t>(j)]);
  p = n_eff * figures.estimate[static_cast<std::size_t>(j)];
  selected = j;
  for (int g = 1; g <= 3; ++g) {
    const Condition c = ClassCondition(j, g);
    for (int w = 1; w <= 4; ++w) PseudoTranslationState.conditions(4 * (g - 1) + w) = c(w);
  }
}

// Lists the classes of the first ten places whose m.f.s.p. passes the threshold, and takes the
// first of them; returns it (0 when none passes).
int ListAffectedClasses(std::size_t class_count, const ClassFigures& figures, const ClassRanking& ranking,
                        bool low_resolution_call, float n_eff, float& q, float& p, int& selected) {
  const int listed_ranks = std::min(static_cast<int>(class_count) - 1, 10);
  const int threshold = low_resolution_call ? 15 : 12;
  int chosen = 0;
  for (int r = 1; r <= listed_ranks; ++r) {
    const int j = ranking.rank[static_cast<std::size_t>(r)];
    if (ranking.key[static_cast<std::size_t>(r)] <= 0.0f) continue;
    const int percent = static_cast<int>(100.0f * figures.mfsp[static_cast<std::size_t>(j)]);
    if (percent <= threshold) continue;
    if (chosen == 0) {
      PrintAffectedClassesHeader();
      chosen = j;
      TakeChosenClass(j, figures, n_eff, q, p, selected);
    }
    PSEUDO_TRANSLATION_CLASS_LIST& list = PseudoTranslationClassList;
    if (list.Count < kPseudoClassListSize) {
      ++list.Count;
      list.Classes(list.Count) = j;
      list.MeanE2(list.Count) = figures.in_mean[static_cast<std::size_t>(j)];
    }
    WriteListingLine(" " + ClassConditionText(j) + Blanks(3) + EditI(PseudoInWeight(j), 6) + Blanks(5) +
         EditF(figures.in_mean[static_cast<std::size_t>(j)], 6, 3) + Blanks(3) +
         EditF(ranking.key[static_cast<std::size_t>(r)], 6, 2) + Blanks(3) + EditI(percent, 5) + " %");
  }
  return chosen;
}

// The displacive test of the chosen class: the line of its estimate, shell by shell, against
// rho. a is the intercept and b the slope; a falling line is taken flat at the class estimate
// x_class, and so is a line that two points do not define.
void FitEstimateAgainstResolution(int chosen, float x_class, float& a, float& b) {
  const int shells = std::max(1, WilsonPlotData.PointCount);
  std::vector<RatioTable> shell_ratios(static_cast<std::size_t>(shells) + 2);
  std::vector<float> n_s(static_cast<std::size_t>(shells) + 2, 0.0f), r_s(n_s), u_s(n_s);
  std::vector<FixedArray<int, 3>> eq;
  for (int i = 1; i <= nrefl; ++i) {
    if (EquivalentCode(i) != 1) continue;
    const float s2 = ReflectionS2(i);
    const int s = TruncateInto(static_cast<float>(shells) * s2 / RhoMax, 0, shells - 1) + 1;
    const float m = static_cast<float>(Multiplicity(i));
    n_s[static_cast<std::size_t>(s)] += m;
    r_s[static_cast<std::size_t>(s)] += m * s2;
    const int g = Equivalents(i, eq);
    const float v = static_cast<float>(ModulusProduct(chosen)) * InClassFraction(chosen, eq) / static_cast<float>(g);
    shell_ratios[static_cast<std::size_t>(s)].Add(v, m * Eobs(i), m);
  }
  for (int s = 1; s <= shells; ++s) {
    float numerator = 0.0f, weight = 0.0f;
    shell_ratios[static_cast<std::size_t>(s)].Estimate(numerator, weight);
    u_s[static_cast<std::size_t>(s)] = numerator;
  }
  for (int s = 1; s <= std::min(2, shells); ++s)
    n_s[static_cast<std::size_t>(s)] = r_s[static_cast<std::size_t>(s)] = u_s[static_cast<std::size_t>(s)] = 0.0f;
  LINE_FIT_SUMS fit;
  for (int s = 2; s <= shells; ++s) {
    const std::size_t k = static_cast<std::size_t>(s), k1 = k + 1;
    const float w = n_s[k] + n_s[k1];
    fit.Add(w, (r_s[k] + r_s[k1]) / std::max(1.0f, w), (u_s[k] + u_s[k1]) / std::max(1.0f, w));
  }
  a = x_class;
  b = 0.0f;
  fit.Solve(a, b);
  if (b < 0.0f) {
    b = 0.0f;
    a = x_class;
  } else {
    a = std::max(0.0f, a);
  }
}

// The m.f.s.p. at rho 0 and at the top of the range against its mean: deviations of displacive
// type are reported when they are large (always at low resolution).
void ReportDisplaciveDeviations(float a, float b, float d_high, float chosen_mfsp) {
  const float rho_top = LowResolutionMode != 0 ? RhoOfD(d_high) : RhoMax;
  const float f_max = std::max(0.0f, 1.0f - (b * rho_top + a));
  const float test = (1.0f - a - f_max) / chosen_mfsp;
  if (test > 0.25f || LowResolutionMode == 1) {
    WriteListingLine("");
    WriteListingLine(Blanks(15) + "Remarkable deviations (of displacive type) from");
    WriteListingLine(Blanks(15) + "ideal pseudotranslational symmetry are present:");
    WriteListingLine(Blanks(15) + "      at s**2 = 0.0    m.f.s.p. =" + EditI(static_cast<int>(100.0f * (1.0f - a)), 4) +
         " %     ");
    WriteListingLine(Blanks(15) + "      at s**2 = max    m.f.s.p. =" + EditI(static_cast<int>(100.0f * f_max), 4) + " %     ");
    WriteListingLine(Blanks(15) + "                      <m.f.s.p.>=" + EditI(static_cast<int>(100.0f * chosen_mfsp), 4) +
         " %     ");
    WriteListingLine(Blanks(15) + "                          test  =" + EditF(test, 8, 3));
  }
}

// E^2 over the enhancement that class membership predicts for the fraction x of the class, into
// QCopyA, scaled to a multiplicity-weighted mean of 1.
void RenormaliseByClass(int chosen, float q, float p, float n_eff) {
  std::vector<FixedArray<int, 3>> eq;
  float sum = 0.0f, weight = 0.0f;
  for (int i = 1; i <= nrefl; ++i) {
    const int g = Equivalents(i, eq);
    const float v = static_cast<float>(ModulusProduct(chosen)) * InClassFraction(chosen, eq) / static_cast<float>(g);
    const float divisor = v * q + p;
    QCopyA(i) = divisor > 0.0f ? Eobs(i) * n_eff / divisor : Eobs(i);
    sum += static_cast<float>(Multiplicity(i)) * QCopyA(i);
    weight += static_cast<float>(Multiplicity(i));
  }
  if (sum > 0.0f) {
    for (int i = 1; i <= nrefl; ++i) QCopyA(i) *= weight / sum;
  }
}

// The outcome: no class, a class to be neglected, or the selected class as prior information,
// with the data renormalised by it.
void ReportOutcome(int chosen, const std::vector<int>& classes, float q, float p, float n_eff) {
  if (chosen == 0) {
    WriteListingLine("");
    WriteListingLine(Blanks(11) + "***  No pseudo-translational symmetry has been" + " found   ***");
    WriteListingLine("");
  } else if (PseudoTranslationSetting == -1) {
    if (LowResolutionMode == 0) {
      WriteListingLine("");
      WriteListingLine(Blanks(3) + "*** pseudotranslational symmetry will be " + "neglected in subsequent steps ***");
      WriteListingLine("");
    }
  } else {
    WriteListingLine("");
    WriteListingLine(" " + ClassConditionText(chosen) + " class has been selected");
    WriteListingLine(Blanks(37) + " as the most probable one;");
    WriteListingLine("");
    WriteListingLine(Blanks(23) + "Pseudo-translational symmetry is assumed as prior ");
    WriteListingLine(Blanks(30) + "information in subsequent steps.");
    ReportProgress(" Use pseudo-translation information", 0, -1);
    RenormaliseByClass(chosen, q, p, n_eff);
    PseudoTranslationDataFlag = PseudoGeneratorCount(chosen);
    std::vector<FixedArray<int, 3>> eq;
    ReportRenormalisedClasses(classes, eq);
  }
}

}  // namespace

void PseudoTranslationStatistics(float& slope, float& intercept, float& spare, float& q, float& p, int& selected) {
  AllocPseudoStuff(kAllocate);
  const float saved_rho_max = RhoMax;
  PseudoTranslationFound = 0;
  PseudoTranslationClassList = PSEUDO_TRANSLATION_CLASS_LIST{};
  const bool low_resolution_call = PseudoTranslationLowResolutionFlag == 1;
  PrintSectionHeader(low_resolution_call);

  EnsureWorkingVectors();
  float d_high = 0.0f, d_low = 0.0f;
  SelectReflections(low_resolution_call, d_high, d_low);
  const std::vector<int> classes = ClassesOfFamily(TakeDetectedClass());

  std::vector<RatioTable> ratios(kPseudoSlotCount + 1);
  const float mean_e2 = AccumulateClassSums(classes, ratios);
  const float n_eff = SigmaRatio > 0.0f ? 1.0f / (SigmaRatio * SigmaRatio) : 1.0f;
  const ClassFigures figures = ComputeClassFigures(classes, ratios, mean_e2, n_eff);
  const ClassRanking ranking = RankClasses(figures);
  if (ranking.key[1] > 0.0f) selected = ranking.rank[1];

  const int chosen =
      ListAffectedClasses(classes.size(), figures, ranking, low_resolution_call, n_eff, q, p, selected);
  if (chosen != 0) {
    float a = 0.0f, b = 0.0f;
    FitEstimateAgainstResolution(chosen, figures.estimate[static_cast<std::size_t>(chosen)], a, b);
    slope = b;
    intercept = a;
    PseudoTranslationFitSlope = b;
    PseudoTranslationFitIntercept = a;
    ReportDisplaciveDeviations(a, b, d_high, figures.mfsp[static_cast<std::size_t>(chosen)]);
  }

  ReportOutcome(chosen, classes, q, p, n_eff);
  (void)spare;
  AllocPseudoStuff(kRelease);
  WriteListingLine(std::string(78, '+'));
  RhoMax = saved_rho_max;
}

namespace {
const StartValue kStartValues[] = {PseudoTranslationClassList,
                                   PseudoTranslationFraction,
                                   PseudoTranslationFitSlope,
                                   PseudoTranslationFitIntercept,
                                   PseudoTranslationLowResolutionFlag,
                                   OptimisationHighResolution,
                                   OptimisationLowResolution,
                                   LaueTypeCode,
                                   GraphWindowMode};
}  // namespace

void ResetPseudoTranslationStats() { RestoreStartValues(kStartValues); }

}  // namespace ket
