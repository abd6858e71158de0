#include "core/data/space_group_search/extinction_tests_monoclinic.hpp"

#include <algorithm>
#include <array>

#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_tests_common.hpp"
#include "core/data/space_group_search/extinction_tests_dispatch.hpp"
#include "core/data/space_group_search/extinction_tests_orthorhombic.hpp"

namespace ket {

namespace {

constexpr int kP = 1, kA = 2, kB = 3, kC = 4, kI = 5;

// What one unique-axis setting puts in each role.
struct MonoclinicSetting {
  int laue_class;          // LaueClassNames index of every entry
  int screw_class;         // u
  int glide_class;         // g
  int l1, l1_condition;    // lattice (LatticeLetters) and class-7 condition of L1
  int l2, l2_condition;
  std::array<int, 14> symbols;  // ExtinctionSymbols of the 14 entries
  enum class Screw { Absence, ForbiddenFrom0, ForbiddenClamped } screw_start;
  bool clamp_glides;       // glide start values clamped (floored) instead of only capped
  bool half_when_screw_unmeasured;
};

const MonoclinicSetting kUniqueC = {14, 1, 6, kB, 3, kA, 2, {3, 19, 5, 26, 7, 27, 12, 28, 3, 12, 3, 5, 3, 7},
                                    MonoclinicSetting::Screw::Absence, false, false};
const MonoclinicSetting kUniqueB = {10, 2, 5, kC, 1, kA, 2, {2, 18, 4, 23, 9, 24, 11, 25, 2, 9, 2, 11, 2, 4},
                                    MonoclinicSetting::Screw::ForbiddenFrom0, false, false};
const MonoclinicSetting kUniqueA = {13, 3, 4, kC, 1, kB, 3, {1, 17, 6, 20, 8, 21, 10, 22, 1, 10, 1, 6, 1, 8},
                                    MonoclinicSetting::Screw::ForbiddenClamped, true, true};

struct MonoclinicElements {
  float pL1, pL2, pI, s, g1, g2, gd, gn;
};

std::vector<ExtinctionCandidate> MonoclinicEntries(const MonoclinicSetting& set, const MonoclinicElements& e) {
  const float v = LaueProbability;
  const float pP = FloorProbability(1.0f - std::max({e.pL1, e.pL2, e.pI}));
  const float no21 = FloorProbability(1.0f - e.s);
  const float noG = FloorProbability(1.0f - std::max({e.g1, e.g2, e.gn}));
  const std::array<int, 14> lattice = {kP, kP, kP, kP, kP, kP, kP, kP, set.l1, set.l1, set.l2, set.l2, kI, kI};
  const std::array<float, 14> fom = {pP * no21 * noG,   pP * e.s * noG,     pP * no21 * e.g1,  pP * e.s * e.g1,
                                     pP * no21 * e.g2,  pP * e.s * e.g2,    pP * no21 * e.gn,  pP * e.s * e.gn,
                                     e.pL1 * e.s * e.g1, e.pL1 * e.s * e.gd, e.pL2 * e.s * e.g2, e.pL2 * e.s * e.gd,
                                     e.pI * e.s * e.gn, e.pI * e.s * e.gd};
  std::vector<ExtinctionCandidate> out;
  for (std::size_t i = 0; i < fom.size(); ++i) out.push_back({lattice[i], set.symbols[i], v * fom[i]});
  return out;
}

void HalfRules(const MonoclinicSetting& set, MonoclinicElements& e) {
  HalfWhenUnmeasured(e.s, set.screw_class, 1);
  HalfWhenClassUnmeasured(set.glide_class, {{&e.g1, 1}, {&e.g2, 2}, {&e.gd, 3}, {&e.gn, 4}});
}

void TestExtinctionsMonoclinic(const MonoclinicSetting& set) {
  const bool el = ElectronData();
  const float halving = (el && OrthorhombicFaceCentringFlag == 1) ? 0.5f : 1.0f;
  auto prior = [](int k) { return 1.0f - std::min(0.9f, AbsenceRatio(7, k)); };
  const float qL1 = prior(set.l1_condition), qL2 = prior(set.l2_condition), qI = prior(4);
  MonoclinicElements first{};
  first.pL1 = PenaliseStrongViolations(7, set.l1_condition, qL1, 0.0f) * halving;
  first.pL2 = PenaliseStrongViolations(7, set.l2_condition, qL2, 0.0f) * halving;
  first.pI = PenaliseStrongViolations(7, 4, qI, 0.0f) * halving;
  const int u = set.screw_class;
  float w = 0.0f;
  if (el) {
    w = std::min(0.9f, AbsenceRatio(u, 1));
  } else {
    switch (set.screw_start) {
      case MonoclinicSetting::Screw::Absence: w = ClampProbability(AbsenceRatio(u, 1)); break;
      case MonoclinicSetting::Screw::ForbiddenFrom0: w = std::min(0.9f, std::max(0.0f, ForbiddenRatio(u, 1))); break;
      case MonoclinicSetting::Screw::ForbiddenClamped: w = ClampProbability(ForbiddenRatio(u, 1)); break;
    }
  }
  if (set.half_when_screw_unmeasured && SubsetCount(u) == 0) w = 0.5f;
  w = LowerStrongStart(u, 1, w);
  first.s = PenaliseStrongViolations(u, 1, ShrinkTowardHalf(u, 1, 1.0f - w), 0.0f);
  if (set.half_when_screw_unmeasured && el && SubsetCount(u) == 0) first.s = 0.5f;
  const int g = set.glide_class;
  auto start = [&set, g](int k) {
    return 1.0f - (set.clamp_glides ? ClampProbability(AbsenceRatio(g, k)) : std::min(0.9f, AbsenceRatio(g, k)));
  };
  first.g1 = PenaliseStrongViolations(g, 1, start(1), qL1);
  first.g2 = PenaliseStrongViolations(g, 2, start(2), qL2);
  first.gd = PenaliseStrongViolations(g, 3, start(3), 0.0f);
  first.gn = PenaliseStrongViolations(g, 4, start(4), qI);
  if (el) HalfRules(set, first);
  auto build = [&](int pass) {
    if (pass == 1) return MonoclinicEntries(set, first);
    const ClassConditionTable<float>& f = PseudoTranslationFactor;
    MonoclinicElements e{};
    e.pL1 = first.pL1 * f(7, set.l1_condition);
    e.pL2 = first.pL2 * f(7, set.l2_condition);
    e.pI = first.pI * f(7, 4);
    e.s = first.s * f(u, 1);
    e.g1 = first.g1 * f(g, 1);
    e.g2 = first.g2 * f(g, 2);
    e.gd = first.gd * f(g, 3);
    e.gn = first.gn * f(g, 4);
    if (el) HalfRules(set, e);
    return MonoclinicEntries(set, e);
  };
  RunExtinctionTest(set.laue_class, 0, true, build);
}

}  // namespace

void TestExtinctionsMonoclinicC() { TestExtinctionsMonoclinic(kUniqueC); }
void TestExtinctionsMonoclinicB() { TestExtinctionsMonoclinic(kUniqueB); }
void TestExtinctionsMonoclinicA() { TestExtinctionsMonoclinic(kUniqueA); }

}  // namespace ket
