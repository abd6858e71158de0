#include "core/data/reflections/unique_reflections.hpp"

#include <cmath>
#include <cstdlib>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"

namespace ket {

float RhoMax = 0.0f;

void TransformIndexByOperator(const FixedArray<int, 3>& h, int op, FixedArray<int, 3>& out) {
  out = {0, 0, 0};
  for (int i = 1; i <= 3; ++i) {
    for (int slot = 1; slot <= 2; ++slot) {
      const int c = SymmetryData.CompactRotation(slot, i, op);
      if (c > 0) out(c) += h(i);
      if (c < 0) out(-c) -= h(i);
    }
  }
}

int IndexCode(const FixedArray<int, 3>& h) { return h(1) * PackMultiplierH + h(2) * PackMultiplierK + h(3); }

namespace {

// Brings h to the form whose first non-zero index is positive; the sign that did it.
int FirstNonZeroPositive(FixedArray<int, 3>& h) {
  for (int i = 1; i <= 3; ++i) {
    if (h(i) > 0) return 1;
    if (h(i) < 0) {
      for (int j = 1; j <= 3; ++j) h(j) = -h(j);
      return -1;
    }
  }
  return 1;
}

}  // namespace

float ReflectionRho(int h, int k, int l) {
  const FixedArray<float, 6>& g = CellMetric.ResolutionCoefficients;
  const float fh = static_cast<float>(h), fk = static_cast<float>(k), fl = static_cast<float>(l);
  const float rho = g(1) * fh * fh + g(2) * fk * fk + g(3) * fl * fl + g(4) * fh * fk + g(5) * fh * fl + g(6) * fk * fl;
  const float s = std::sqrt(rho);
  return s * s;
}

namespace {

// Restriction code of the representative r: the first operator that turns r into -r fixes the
// phase to (h.t) 180 degrees or that + 180.
int RestrictionCode(const FixedArray<int, 3>& r) {
  if (SymmetryData.Centrosymmetric == 1) return 13;
  FixedArray<int, 3> t;
  for (int j = 1; j <= SymmetryData.OperatorCount; ++j) {
    TransformIndexByOperator(r, j, t);
    if (t(1) != -r(1) || t(2) != -r(2) || t(3) != -r(3)) continue;
    int sum = 24000;
    for (int i = 1; i <= 3; ++i) {
      const int q = static_cast<int>(std::lround(12.0f * SymmetryData.TranslationByOperator(i, j)));
      sum += q * r(i);
    }
    int m = sum % 24;
    m = std::min(m, (m + 12) % 24);
    return m >= 1 ? m + 1 : 13;
  }
  return 1;
}

}  // namespace

void ReduceToUniqueReflection(int& mode, int& h, int& k, int& l, int& phase_shift, int& restriction, int& sign,
                              int& unchanged, float& rho, int& beyond) {
  rho = ReflectionRho(h, k, l);
  if (rho >= RhoLimit) {
    beyond = 1;
    sign = 1;
    return;
  }
  beyond = 0;
  const int n = SymmetryData.OperatorCount;
  FixedArray<int, 3> h0{h, k, l};
  int friedel = 1;
  if (n == 1 && SymmetryData.Centrosymmetric != 1) friedel = FirstNonZeroPositive(h0);

  FixedArray<int, kMaxOperators> codes;
  FixedArray<int, kMaxOperators> shifts;
  FixedArray<int, 3> best_index = h0;
  int best = 1;
  int best_sign = friedel;
  FixedArray<int, 3> t;
  for (int j = 1; j <= n; ++j) {
    int sum = 2400;
    for (int i = 1; i <= 3; ++i) {
      const int a = static_cast<int>(24.0f * SymmetryData.TranslationByOperator(i, j) + 0.01f);
      sum -= a * h0(i);
    }
    shifts(j) = sum % 24;
    TransformIndexByOperator(h0, j, t);
    const int s = FirstNonZeroPositive(t);
    codes(j) = (t(1) + 512) * PackMultiplierH + (t(2) + 512) * PackMultiplierK + (t(3) + 512);
    if (mode == 1) {
      RhoMax = std::max(RhoMax, std::sqrt(rho));
      for (int i = 1; i <= 3; ++i) MaxIndex(i) = std::max(MaxIndex(i), std::abs(t(i)));
    }
    if (j == 1) {
      best_index = t;
      best_sign = friedel * s;
      continue;
    }
    bool repeated = false;
    for (int e = 1; e < j; ++e) repeated = repeated || codes(e) == codes(j);
    if (repeated) {
      codes(j) = 0;
    } else if (codes(j) > codes(best)) {
      best = j;
      best_sign = s;
      best_index = t;
    }
  }
  h = best_index(1);
  k = best_index(2);
  l = best_index(3);
  sign = best_sign;
  phase_shift = 15 * shifts(best);
  unchanged = 0;
  restriction = RestrictionCode(best_index);
  if (mode != 1 && best_index(1) == h0(1) && best_index(2) == h0(2) && best_index(3) == h0(3)) unchanged = 1;
}

void ReflectionEpsilon(const FixedArray<int, 3>& index, float& epsilon, int& multiplicity) {
  const int n = SymmetryData.OperatorCount;
  const bool centric_group = SymmetryData.Centrosymmetric == 1;
  const int a = (DataKind != 0 && centric_group) ? n / 2 : n;
  epsilon = 1.0f;
  if (n == 1) {
    multiplicity = a;
    return;
  }
  const int code = IndexCode(index);
  int hits = 1;
  FixedArray<int, 3> t;
  for (int j = 2; j <= n; ++j) {
    TransformIndexByOperator(index, j, t);
    const int c = IndexCode(t);
    if (c == code) {
      epsilon += 1.0f;
      hits += 1;
      if (centric_group && c == -code) epsilon += 1.0f;
    } else if (c == -code) {
      hits += 1;
      if (centric_group) epsilon += 1.0f;
    }
  }
  multiplicity = a / hits;
}

namespace {
const StartValue kStartValues[] = {RhoMax};
}  // namespace

void ResetUniqueReflections() { RestoreStartValues(kStartValues); }

}  // namespace ket
