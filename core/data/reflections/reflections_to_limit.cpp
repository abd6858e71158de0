#include "core/data/reflections/reflections_to_limit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <unordered_set>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/numerics/index_sort.hpp"
#include "core/base/services/run_values.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/files/model_structure_factors.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

float TwoThetaFromS2(float s2) {
  return 2.0f * std::asin(std::min(1.0f, std::sqrt(s2) * kGeneratorWavelength)) * RadiansToDegrees;
}

namespace {

// s2 = 1 / (4 d^2) = chh h^2 + ckk k^2 + cll l^2 + chk hk + chl hl + ckl kl from G*.
struct ResolutionCoefficients {
  float hh, kk, ll, hk, hl, kl;
  float S2(int h, int k, int l) const {
    const float fh = static_cast<float>(h), fk = static_cast<float>(k), fl = static_cast<float>(l);
    return hh * fh * fh + kk * fk * fk + ll * fl * fl + hk * fh * fk + hl * fh * fl + kl * fk * fl;
  }
};

// Where the loops over k and l start: the half or quarter of the sphere that holds one of each set
// of equivalents for the crystal system.
void StartIndices(int crystalSystem, std::string_view symbol, FixedArray<int, 3>& start) {
  constexpr int kAll = -kGeneratorIndexLimit;
  auto character = [&](std::size_t position) { return position <= symbol.size() ? symbol[position - 1] : ' '; };
  start = {0, kAll, kAll};
  switch (crystalSystem) {
    case 1:
    case 7:
      break;
    case 2:
      // b unique unless the symbol reads "p 1 1 2...": then c.
      if (character(3) == '1' && character(5) == '1') {
        start(3) = 0;
      } else {
        start(2) = 0;
      }
      break;
    case 5:
      start(3) = 0;
      break;
    case 3:
    case 4:
    case 6:
      start(2) = 0;
      start(3) = 0;
      break;
    default:
      start(1) = kAll;
      break;
  }
}

// Candidates the crystal system's symmetry maps onto others that the loops also reach.
bool PrunedBySystem(int crystalSystem, int h, int k, int l) {
  if (crystalSystem == 5) return !(h == 0 && k == 0) && k < 0 && std::abs(k) > std::abs(h);
  if (crystalSystem == 6) return h > k && k > l;
  return false;
}

// A key that tells every index triple of the generator's range apart.
std::int64_t TripleKey(int h, int k, int l) {
  constexpr std::int64_t span = 1024;
  return (static_cast<std::int64_t>(h) + 512) * span * span + (static_cast<std::int64_t>(k) + 512) * span + (l + 512);
}

}  // namespace

void GenerateReflectionsToLimit(float s2min, float s2max, const FixedArray<float, 6>& cell, std::string_view symbol,
                                int crystalSystem, ReflectionRecordList& records, int& count,
                                FixedArray<int, 3>& largest) {
  ResizeArray64(records, kGeneratedRecordStep, false);
  count = 0;
  const Matrix33 gstar = ReciprocalMetricTensor(std::span<const float, 6>(&cell(1), 6));
  const ResolutionCoefficients c{gstar(1, 1) / 4.0f, gstar(2, 2) / 4.0f, gstar(3, 3) / 4.0f,
                                 gstar(1, 2) / 2.0f, gstar(1, 3) / 2.0f, gstar(2, 3) / 2.0f};
  BuildAbsenceTables();
  FixedArray<int, 3> start;
  StartIndices(crystalSystem, symbol, start);
  largest = {-1, -1, -1};

  // The reduction to the representative tests its own resolution limit: none here.
  const float savedRhoLimit = RhoLimit;
  RhoLimit = std::numeric_limits<float>::max();
  std::unordered_set<std::int64_t> generated;
  bool full = false;
  for (int h = start(1); h <= kGeneratorIndexLimit && !full; ++h) {
    for (int k = start(2); k <= kGeneratorIndexLimit && !full; ++k) {
      for (int l = start(3); l <= kGeneratorIndexLimit && !full; ++l) {
        if (h == 0 && k == 0 && l == 0) continue;
        if (PrunedBySystem(crystalSystem, h, k, l)) continue;
        const float s2 = c.S2(h, k, l);
        if (s2 < s2min || s2 > s2max) continue;
        if (IsSystematicallyAbsent(h, k, l) != 0) continue;

        int mode = 0, H = h, K = k, L = l, shift = 0, restriction = 0, sign = 0, unchanged = 0, beyond = 0;
        float rho = 0.0f;
        ReduceToUniqueReflection(mode, H, K, L, shift, restriction, sign, unchanged, rho, beyond);
        // The identity number keeps the record's place in the list's own numbering; the set of
        // triples decides what was generated, since the number repeats for indices beyond 100,
        // which the equivalents of a hexagonal group reach.
        if (!generated.insert(TripleKey(H, K, L)).second) continue;
        const float s2rep = c.S2(H, K, L);
        if (s2rep < s2min || s2rep > s2max) continue;

        if (count == ReflectionRecordCount(records)) ResizeArray64(records, count + kGeneratedRecordStep, true);
        count = count + 1;
        ReflectionRecord& r = records(count);
        r = ReflectionRecord();
        r.h = H;
        r.k = K;
        r.l = L;
        r.phase = std::abs(40401 * H + 201 * K + L + 20200);
        r.s2 = s2rep;
        r.twoTheta = TwoThetaFromS2(s2rep);
        float epsilon = 0.0f;
        ReflectionEpsilon(FixedArray<int, 3>{H, K, L}, epsilon, r.multiplicity);
        r.phaseRef = restriction;
        FixedArray<int, 3> equivalent;
        for (int op = 1; op <= SymmetryData.OperatorCount; ++op) {
          TransformIndexByOperator(FixedArray<int, 3>{H, K, L}, op, equivalent);
          for (int i = 1; i <= 3; ++i) largest(i) = std::max(largest(i), std::abs(equivalent(i)));
        }
        full = count == kMaxGeneratedReflections;
      }
    }
  }
  RhoLimit = savedRhoLimit;
  for (int i = 1; i <= 3; ++i)
    if (count == 0) largest(i) = start(i);

  ResizeArray64(records, count, true);
  if (count == 0) return;
  std::vector<float> twoTheta(static_cast<std::size_t>(count));
  for (int r = 1; r <= count; ++r) twoTheta[static_cast<std::size_t>(r - 1)] = records(r).twoTheta;
  std::vector<int> order(static_cast<std::size_t>(count));
  indexx(twoTheta, order);
  const ReflectionRecordList unsorted = records;
  for (int r = 1; r <= count; ++r) records(r) = unsorted(order[static_cast<std::size_t>(r - 1)]);
}

}  // namespace ket
