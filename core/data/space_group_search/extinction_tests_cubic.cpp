#include "core/data/space_group_search/extinction_tests_cubic.hpp"

#include <algorithm>

#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_tests_common.hpp"
#include "core/data/space_group_search/extinction_tests_dispatch.hpp"

namespace ket {

namespace {

struct CubicElements {
  float pI, pF, a2, a4, z1, z3, z4, z5, d1, d2, d4, d5;
};

constexpr int kP = 1, kI = 5, kF = 6;

std::vector<ExtinctionCandidate> CubicEntries(const CubicElements& e, int laue) {
  const bool el = ElectronData();
  const float v = LaueProbability;
  const float p0 = FloorProbability(1.0f - std::max(e.pI, e.pF));
  const float lp = std::max(0.1f, p0) * v;
  const float li = e.pI * v;
  const float lf = e.pF * v;
  auto floor = [el](float x) { return el ? x : std::max(0.1f, x); };
  const float no_screw = floor(1.0f - std::max(e.a2, e.a4));
  const float no_zone = floor(1.0f - std::max(e.z4, e.z1));
  const float no_hhl = floor(1.0f - e.d1);
  const bool m3 = laue == 1;
  const bool m3m = laue == 2;
  auto only = [](bool yes, float f) { return yes ? f : 0.0f; };
  return {
      {kP, 29, lp * no_screw * no_zone * no_hhl},
      {kP, 30, only(m3, lp * e.a2 * no_zone * no_hhl)},
      {kP, 114, only(m3m, lp * e.a2 * no_zone * no_hhl)},
      {kP, 113, only(m3m, lp * e.a4 * no_zone * no_hhl)},
      {kP, 45, only(m3m, lp * e.a2 * no_zone * e.d1)},
      {kP, 154, only(m3, lp * e.a2 * e.z1 * no_hhl)},
      {kI, 154, only(m3, li * e.a2 * e.z3 * e.d1)},
      {kP, 43, lp * e.a2 * e.z4 * no_hhl},
      {kI, 29, li * e.a2 * e.z4 * e.d1},
      {kP, 63, only(m3m, lp * e.a2 * e.z4 * e.d1)},
      {kI, 113, only(m3m, li * e.a4 * e.z4 * e.d1)},
      {kI, 119, only(m3m, li * e.a4 * e.z4 * e.d2)},
      {kI, 153, only(m3m, li * e.a4 * e.z3 * e.d2)},
      {kF, 113, only(m3m, lf * e.a4 * e.z3 * e.d4)},
      {kF, 152, only(m3m, lf * e.a2 * e.z3 * e.d5)},
      {kF, 151, only(m3m, lf * e.a4 * e.z5 * e.d5)},
      {kF, 29, lf * e.a2 * e.z3 * e.d4},
      {kF, 150, lf * e.a4 * e.z5 * e.d4},
  };
}

}  // namespace

void TestExtinctionsCubic(int LaueOrdinal) {
  const bool el = ElectronData();
  const int x = SubsetCount(1) > 0 ? 1 : (SubsetCount(2) > 0 ? 2 : 3);
  const float qI = CentringPrior(4);
  const float qF = CentringPrior(5);
  CubicElements first{};
  first.pI = PenaliseStrongViolations(7, 4, qI, 0.0f);
  first.pF = PenaliseStrongViolations(7, 5, qF, 0.0f);
  first.a2 = AxialElement(x, 1);
  first.a4 = AxialElement(x, 2);
  auto zone = [](int c, int j, float pref) {
    return PenaliseStrongViolations(c, j, FloorProbability(std::max(0.0f, 1.0f - AbsenceRatio(c, j))), pref);
  };
  first.z1 = zone(4, 1, qF);
  first.z3 = zone(4, 3, 0.0f);
  first.z4 = zone(4, 4, std::max(qI, qF));
  first.z5 = PenaliseStrongViolations(
      4, 5, ShrinkTowardHalf(4, 5, FloorProbability(std::max(0.0f, 1.0f - AbsenceRatio(4, 5)))), 0.0f);
  first.d1 = zone(10, 1, qI);
  first.d2 = zone(10, 2, 0.0f);
  first.d4 = zone(10, 4, qF);
  first.d5 = zone(10, 5, 0.0f);
  auto half_rules = [x](CubicElements& e, bool second) {
    if (SubsetCount(second ? 1 : x) == 0) {
      e.a2 = e.a4 = 0.5f;
    } else {
      const int c = second ? 1 : x;
      if (AllowedCount(c, 1) == 0.0f) e.a2 = 0.5f;
      if (AllowedCount(c, 2) == 0.0f) e.a4 = 0.5f;
    }
    if (SubsetCount(4) == 0) {
      e.z1 = e.z4 = 0.5f;
      if (!second) e.z3 = e.z5 = 0.5f;
    } else {
      if (AllowedCount(4, 1) == 0.0f) e.z1 = 0.5f;
      if (AllowedCount(4, 4) == 0.0f) e.z4 = 0.5f;
      if (!second) {
        if (AllowedCount(4, 3) == 0.0f) e.z3 = 0.5f;
        if (AllowedCount(4, 5) == 0.0f) e.z5 = 0.5f;
      }
    }
    HalfWhenClassUnmeasured(10, {{&e.d1, 1}, {&e.d2, 2}, {&e.d4, 4}, {&e.d5, 5}});
  };
  if (el) half_rules(first, false);
  auto build = [&](int pass) {
    if (pass == 1) return CubicEntries(first, LaueOrdinal);
    const ClassConditionTable<float>& f = PseudoTranslationFactor;
    CubicElements e = first;
    e.pI = FloorProbability(first.pI * f(7, 4));
    e.pF = FloorProbability(first.pF * f(7, 5));
    e.a2 = FloorProbability(first.a2 * f(1, 1));
    e.a4 = FloorProbability(first.a4 * f(1, 2));
    e.z1 = FloorProbability(first.z1 * f(4, 1));
    e.z4 = FloorProbability(first.z4 * f(4, 4));
    e.z5 = FloorProbability(first.z5 * f(4, 5));
    e.d1 = FloorProbability(first.d1 * f(10, 1));
    e.d2 = FloorProbability(first.d2 * f(10, 2));
    e.d4 = FloorProbability(first.d4 * f(10, 4));
    e.d5 = FloorProbability(first.d5 * f(10, 5));
    if (el) half_rules(e, true);
    return CubicEntries(e, LaueOrdinal);
  };
  RunExtinctionTest(LaueOrdinal + 7, 0, true, build);
}

}  // namespace ket
