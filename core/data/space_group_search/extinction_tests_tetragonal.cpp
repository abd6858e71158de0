#include "core/data/space_group_search/extinction_tests_tetragonal.hpp"

#include <algorithm>
#include <string>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_tests_common.hpp"
#include "core/data/space_group_search/extinction_tests_dispatch.hpp"

namespace ket {

namespace {

struct TetragonalElements {
  float pP, pI, s2, s4, a21, d21, ca, cn, zb, zc, zbc, zn, dc, dd;
};

struct Composites {
  float no_screw, no21, no_d21, no_cn, no_zone, no_dc;
};

Composites CompositesOf(const TetragonalElements& e) {
  return {FloorProbability(1.0f - std::max(e.s2, e.s4)), FloorProbability(1.0f - e.a21),
          FloorProbability(1.0f - e.d21),                FloorProbability(1.0f - e.cn),
          FloorProbability(1.0f - std::max({e.zb, e.zc, e.zn})), FloorProbability(1.0f - e.dc)};
}

constexpr int kP = 1, kI = 5;

std::vector<ExtinctionCandidate> TetragonalEntries(const TetragonalElements& e, int laue) {
  const Composites k = CompositesOf(e);
  const float v = LaueProbability;
  const float lp = v * e.pP;
  const float li = v * e.pI;
  const bool low = laue == 1;  // 4/m
  auto both = [](float f) { return f; };
  auto high_only = [low](float f) { return low ? 0.0f : f; };
  auto low_only = [low](float f) { return low ? f : 0.0f; };
  return {
      {kP, 29, both(lp * k.no_screw * k.no21 * k.no_d21 * k.no_zone * k.no_cn * k.no_dc)},
      {kP, 31, high_only(lp * e.a21 * k.no_screw * k.no_d21 * k.no_zone * k.no_cn * k.no_dc)},
      {kP, 114, both(lp * e.s2 * k.no21 * k.no_d21 * k.no_zone * k.no_cn * k.no_dc)},
      {kP, 147, high_only(lp * e.s2 * e.a21 * k.no_d21 * k.no_zone * k.no_cn * k.no_dc)},
      {kP, 113, both(lp * e.s4 * k.no21 * k.no_d21 * k.no_zone * k.no_cn * k.no_dc)},
      {kP, 146, high_only(lp * e.s4 * e.a21 * k.no_d21 * k.no_zone * k.no_cn * k.no_dc)},
      {kP, 145, high_only(lp * e.s2 * e.dc * k.no21 * k.no_d21 * k.no_zone * k.no_cn)},
      {kP, 144, high_only(lp * e.s2 * e.a21 * e.dc * k.no_d21 * k.no_zone * k.no_cn)},
      {kP, 143, high_only(lp * e.a21 * e.zb * k.no_screw * k.no_d21 * k.no_cn * k.no_dc)},
      {kP, 142, high_only(lp * e.s2 * e.a21 * e.zb * e.dc * k.no_d21 * k.no_cn)},
      {kP, 42, high_only(lp * e.s2 * e.zc * k.no21 * k.no_d21 * k.no_cn * k.no_dc)},
      {kP, 141, high_only(lp * e.s2 * e.zc * e.dc * k.no21 * k.no_d21 * k.no_cn)},
      {kP, 44, high_only(lp * e.s2 * e.a21 * e.zn * k.no_d21 * k.no_cn * k.no_dc)},
      {kP, 140, high_only(lp * e.s2 * e.a21 * e.zn * e.dc * k.no_d21 * k.no_cn)},
      {kP, 43, both(lp * e.a21 * e.cn * k.no_screw * k.no_d21 * k.no_zone * k.no_dc)},
      {kP, 117, low_only(lp * e.s2 * e.a21 * e.cn * k.no_d21 * k.no_zone * k.no_dc)},
      {kP, 139, high_only(lp * e.s2 * e.a21 * e.cn * e.dc * k.no_d21 * k.no_zone)},
      {kP, 138, high_only(lp * e.a21 * e.cn * e.zb * k.no_screw * k.no_d21 * k.no_dc)},
      {kP, 137, high_only(lp * e.s2 * e.a21 * e.cn * e.zb * e.dc * k.no_d21)},
      {kP, 53, high_only(lp * e.s2 * e.a21 * e.cn * e.zc * k.no_d21 * k.no_dc)},
      {kP, 136, high_only(lp * e.s2 * e.a21 * e.cn * e.zc * e.dc * k.no_d21)},
      {kP, 54, high_only(lp * e.s2 * e.a21 * e.cn * e.zn * k.no_d21 * k.no_dc)},
      {kP, 135, high_only(lp * e.s2 * e.a21 * e.cn * e.zn * e.dc * k.no_d21)},
      {kI, 29, both(li * e.s2 * e.a21 * e.cn * e.zn * e.dc * k.no_d21)},
      {kI, 113, both(li * e.s4 * e.a21 * e.cn * e.zn * e.dc * k.no_d21)},
      {kI, 119, high_only(li * e.s4 * e.a21 * e.d21 * e.cn * e.zn * e.dd)},
      {kI, 42, high_only(li * e.s2 * e.a21 * e.cn * e.zbc * e.dc * k.no_d21)},
      {kI, 125, high_only(li * e.s4 * e.a21 * e.d21 * e.cn * e.zbc * e.dd)},
      {kI, 118, low_only(li * e.s4 * e.a21 * e.ca * e.zn * e.dc * k.no_d21)},
      {kI, 124, high_only(li * e.s4 * e.a21 * e.d21 * e.ca * e.zn * e.dd)},
      {kI, 126, high_only(li * e.s4 * e.a21 * e.d21 * e.ca * e.zbc * e.dd)},
  };
}

void HalfRules(TetragonalElements& e, int x) {
  HalfWhenClassUnmeasured(1, {{&e.s2, 1}, {&e.s4, 2}});
  HalfWhenUnmeasured(e.a21, x, 1);
  HalfWhenUnmeasured(e.d21, 8, 1);
  HalfWhenClassUnmeasured(6, {{&e.ca, 3}, {&e.cn, 4}});
  HalfWhenClassUnmeasured(4, {{&e.zb, 1}, {&e.zc, 2}, {&e.zbc, 3}, {&e.zn, 4}});
  HalfWhenClassUnmeasured(10, {{&e.dc, 1}, {&e.dd, 2}});
}

void DiagnosticLine(const std::string& label, std::initializer_list<float> values) {
  std::string line = label;
  for (float v : values) line += EditF(v, 6, 5);
  UnitWriteLine(OutputUnit, line);
}

}  // namespace

void TestExtinctionsTetragonal(int LaueOrdinal) {
  const bool el = ElectronData();
  const int x = SubsetCount(2) > 0 ? 2 : 3;
  TetragonalElements first{};
  const float qI = CentringPrior(4);
  first.pI = PenaliseStrongViolations(7, 4, qI, 0.0f);
  first.pP = FloorProbability(1.0f - first.pI);
  first.s2 = AxialElement(1, 1);
  first.s4 = AxialElement(1, 2);
  first.a21 = AxialElement(x, 1);
  first.d21 = ShrinkTowardHalf(8, 1, 1.0f - LowerStrongStart(8, 1, AxialStart(8, 1)));
  CorrectForNestedCondition(first.s2, first.s4, 1, 1, 1, 2);
  first.ca = ZoneElement(6, 3, 0.0f);
  first.cn = ZoneElement(6, 4, qI);
  first.zb = ZoneElement(4, 1, 0.0f);
  first.zc = ZoneElement(4, 2, 0.0f);
  first.zbc = ZoneElement(4, 3, 0.0f);
  first.zn = ZoneElement(4, 4, qI);
  first.dc = ZoneElement(10, 1, qI);
  first.dd = ZoneElement(10, 2, 0.0f);
  if (el) HalfRules(first, x);
  const Composites k = CompositesOf(first);
  DiagnosticLine("pp,p0i,pi ", {first.pP, qI, first.pI});
  UnitWriteLine(OutputUnit, "");
  DiagnosticLine("p4211,p4111,p4z ", {first.s2, first.s4, k.no_screw});
  DiagnosticLine("p121,p2x        ", {first.a21, k.no21});
  DiagnosticLine("p112,p2d        ", {first.d21, k.no_d21});
  UnitWriteLine(OutputUnit, "");
  DiagnosticLine("pa11,pn11ori,pn11,pm11            ",
                 {first.ca, 1.0f - ClampProbability(AbsenceRatio(6, 4)), first.cn, k.no_cn});
  DiagnosticLine("p1b1,p1c1,p1bc1,p1n1ori,p1n1,p1m1 ",
                 {first.zb, first.zc, first.zbc, 1.0f - ClampProbability(AbsenceRatio(4, 4)), first.zn, k.no_zone});
  DiagnosticLine("p11c,p11d,p11m                    ", {first.dc, first.dd, k.no_dc});
  auto build = [&](int pass) {
    if (pass == 1) return TetragonalEntries(first, LaueOrdinal);
    const ClassConditionTable<float>& f = PseudoTranslationFactor;
    TetragonalElements e = first;
    e.pI = first.pI * f(7, 4);
    e.s2 = first.s2 * f(1, 1);
    e.s4 = first.s4 * f(1, 2);
    e.a21 = first.a21 * f(2, 1);
    e.d21 = first.d21 * f(8, 1);
    e.ca = first.ca * f(6, 3);
    e.cn = first.cn * f(6, 4);
    e.zb = first.zb * f(4, 1);
    e.zc = first.zc * f(4, 2);
    e.zbc = first.zbc * f(4, 3);
    e.zn = first.zn * f(4, 4);
    e.dc = first.dc * f(10, 1);
    e.dd = first.dd * f(10, 2);
    e.pP = 1.0f - e.pI;
    if (el) HalfRules(e, x);
    const Composites c = CompositesOf(e);
    WriteListDirected(OutputUnit, {"dopo applicata la pseudot. "});
    DiagnosticLine("pp,pi ", {e.pP, e.pI});
    DiagnosticLine("p4211,p4111,p4z ", {e.s2, e.s4, c.no_screw});
    DiagnosticLine("p121,p2x ", {e.a21, c.no21});
    DiagnosticLine("p112,p2d ", {e.d21, c.no_d21});
    DiagnosticLine("pa11,pn11,pm11 ", {e.ca, e.cn, c.no_cn});
    DiagnosticLine("p1b1,p1c1,p1bc1,p1n1,p1m1 ", {e.zb, e.zc, e.zbc, e.zn, c.no_zone});
    DiagnosticLine("p11c,p11d,p11m ", {e.dc, e.dd, c.no_dc});
    return TetragonalEntries(e, LaueOrdinal);
  };
  auto banner = [] {
    UnitWriteLine(OutputUnit, " ******************************* ");
    UnitWriteLine(OutputUnit, " Correction by Pseudotranslation ");
    UnitWriteLine(OutputUnit, " ******************************* ");
  };
  RunExtinctionTest(LaueOrdinal, 1, true, build, banner);
}

}  // namespace ket
