#include "core/data/space_group_search/extinction_tests_hexagonal.hpp"

#include <algorithm>

#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_tests_common.hpp"
#include "core/data/space_group_search/extinction_tests_dispatch.hpp"

namespace ket {

namespace {

struct HexagonalElements {
  float pRo, pRr, s1, s3, s4, c1, c2, c3, c4, c5, e1, e3;
};

constexpr int kP = 1, kR = 7;

std::vector<ExtinctionCandidate> HexagonalEntries(const HexagonalElements& e, int laue) {
  const float v = LaueProbability;
  const float lp = FloorProbability(1.0f - std::max(e.pRo, e.pRr)) * v;
  const float lo = e.pRo * v;
  const float lr = e.pRr * v;
  const float no_screw = FloorProbability(1.0f - std::max({e.s3, e.s4, e.s1}));
  const float no_c9 = FloorProbability(1.0f - e.c1);
  const float no_c10 = FloorProbability(1.0f - e.e1);
  auto in = [laue](std::initializer_list<int> classes, float f) {
    return std::find(classes.begin(), classes.end(), laue) != classes.end() ? f : 0.0f;
  };
  return {
      {kP, 29, lp * no_screw * no_c9 * no_c10},
      {kP, 127, in({1, 2, 3}, lp * e.s3 * no_c9 * no_c10)},
      {kP, 130, in({4, 5}, lp * e.s1 * no_c9 * no_c10)},
      {kP, 129, in({4, 5}, lp * e.s3 * no_c9 * no_c10)},
      {kP, 128, in({4, 5}, lp * e.s4 * no_c9 * no_c10)},
      {kP, 145, in({3, 5}, lp * e.s1 * no_c9 * e.e1)},
      {kP, 42, in({2, 5}, lp * e.s1 * e.c1 * no_c10)},
      {kP, 141, in({5}, lp * e.s1 * e.c1 * e.e1)},
      {kR, 131, in({1, 2}, lo * e.s3 * e.c2 * e.e3)},
      {kR, 133, in({2}, lo * e.s4 * e.c3 * e.e3)},
      {kR, 132, in({1, 2}, lr * e.s3 * e.c4 * e.e3)},
      {kR, 134, in({2}, lr * e.s4 * e.c5 * e.e3)},
  };
}

void HalfRules(HexagonalElements& e) {
  HalfWhenClassUnmeasured(1, {{&e.s1, 1}, {&e.s3, 3}, {&e.s4, 4}});
  HalfWhenClassUnmeasured(9, {{&e.c1, 1}, {&e.c2, 2}, {&e.c3, 3}, {&e.c4, 4}, {&e.c5, 5}});
  HalfWhenClassUnmeasured(10, {{&e.e1, 1}, {&e.e3, 3}});
}

}  // namespace

void TestExtinctionsHexagonal(int LaueOrdinal) {
  const bool el = ElectronData();
  HexagonalElements first{};
  first.pRo = PenaliseStrongViolations(7, 6, CentringPrior(6), 0.0f);
  first.pRr = PenaliseStrongViolations(7, 7, CentringPrior(7), 0.0f);
  first.s3 = AxialElement(1, 3);
  first.s4 = AxialElement(1, 4);
  first.s1 = AxialElement(1, 1);
  CorrectForNestedCondition(first.s1, first.s4, 1, 1, 1, 4);
  CorrectForNestedCondition(first.s3, first.s4, 1, 3, 1, 4);
  first.c1 = ZoneElement(9, 1, 0.0f);
  first.c2 = ZoneElement(9, 2, 0.0f);
  first.c3 = ZoneElement(9, 3, 0.0f);
  first.c4 = ZoneElement(9, 4, 0.0f);
  first.c5 = ZoneElement(9, 5, 0.0f);
  first.e1 = ZoneElement(10, 1, 0.0f);
  first.e3 = ZoneElement(10, 3, 0.0f);
  if (el) HalfRules(first);
  auto build = [&](int pass) {
    if (pass == 1) return HexagonalEntries(first, LaueOrdinal);
    const ClassConditionTable<float>& f = PseudoTranslationFactor;
    auto corrected = [](float p, float factor) { return FloorProbability(p * factor); };
    HexagonalElements e{};
    e.pRo = corrected(first.pRo, f(7, 6));
    e.pRr = corrected(first.pRr, f(7, 7));
    e.s3 = corrected(first.s3, f(1, 3));
    e.s4 = corrected(first.s4, f(1, 4));
    e.s1 = corrected(first.s1, f(1, 1));
    e.c1 = corrected(first.c1, f(9, 1));
    e.c2 = corrected(first.c2, f(9, 2));
    e.c3 = corrected(first.c3, f(9, 3));
    e.c4 = corrected(first.c4, f(9, 4));
    e.c5 = corrected(first.c5, f(9, 5));
    e.e1 = corrected(first.e1, f(10, 1));
    e.e3 = corrected(first.e3, f(10, 3));
    if (el) HalfRules(e);
    return HexagonalEntries(e, LaueOrdinal);
  };
  RunExtinctionTest(LaueOrdinal + 2, 0, true, build);
}

}  // namespace ket
