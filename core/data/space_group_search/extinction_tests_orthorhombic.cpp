#include "core/data/space_group_search/extinction_tests_orthorhombic.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/base/run_state_reset.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_tests_common.hpp"
#include "core/data/space_group_search/extinction_tests_dispatch.hpp"

namespace ket {

int OrthorhombicFaceCentringFlag = 0;

namespace {

// Zone elements per zone class 4 (0kl), 5 (h0l), 6 (hk0) and condition 1-5; axial elements per
// axial class 1 (00l), 2 (0k0), 3 (h00) and condition 1 (2n) or 2 (4n).
struct OrthoElements {
  float oA, oB, oC, pI, fF;
  FixedArray<float, 6, 5> zone;  // (class, condition), classes 4-6 used
  FixedArray<float, 3, 2> axis;  // (class, condition)
};

constexpr int kP = 1, kA = 2, kB = 3, kC = 4, kI = 5, kF = 6;

// Primitive entries: extinction symbol number and its three position letters.
struct PrimitiveSymbol {
  int symbol;
  std::string_view positions[3];
};

constexpr std::array<PrimitiveSymbol, 71> kPrimitive = {{
    {29, {"_", "_", "_"}},    {32, {"_", "_", "21"}},  {31, {"_", "21", "_"}},  {35, {"_", "21", "21"}},
    {30, {"21", "_", "_"}},   {34, {"21", "_", "21"}}, {33, {"21", "21", "_"}}, {36, {"21", "21", "21"}},
    {38, {"_", "_", "a"}},    {40, {"_", "_", "b"}},   {45, {"_", "_", "n"}},   {37, {"_", "a", "_"}},
    {64, {"_", "a", "a"}},    {65, {"_", "a", "b"}},   {66, {"_", "a", "n"}},   {42, {"_", "c", "_"}},
    {67, {"_", "c", "a"}},    {68, {"_", "c", "b"}},   {69, {"_", "c", "n"}},   {44, {"_", "n", "_"}},
    {70, {"_", "n", "a"}},    {71, {"_", "n", "b"}},   {72, {"_", "n", "n"}},   {39, {"b", "_", "_"}},
    {55, {"b", "_", "a"}},    {56, {"b", "_", "b"}},   {57, {"b", "_", "n"}},   {46, {"b", "a", "_"}},
    {73, {"b", "a", "a"}},    {74, {"b", "a", "b"}},   {75, {"b", "a", "n"}},   {47, {"b", "c", "_"}},
    {76, {"b", "c", "a"}},    {77, {"b", "c", "b"}},   {78, {"b", "c", "n"}},   {48, {"b", "n", "_"}},
    {79, {"b", "n", "a"}},    {80, {"b", "n", "b"}},   {81, {"b", "n", "n"}},   {41, {"c", "_", "_"}},
    {58, {"c", "_", "a"}},    {59, {"c", "_", "b"}},   {60, {"c", "_", "n"}},   {49, {"c", "a", "_"}},
    {82, {"c", "a", "a"}},    {83, {"c", "a", "b"}},   {84, {"c", "a", "n"}},   {50, {"c", "c", "_"}},
    {85, {"c", "c", "a"}},    {86, {"c", "c", "b"}},   {87, {"c", "c", "n"}},   {51, {"c", "n", "_"}},
    {88, {"c", "n", "a"}},    {89, {"c", "n", "b"}},   {90, {"c", "n", "n"}},   {43, {"n", "_", "_"}},
    {61, {"n", "_", "a"}},    {62, {"n", "_", "b"}},   {63, {"n", "_", "n"}},   {52, {"n", "a", "_"}},
    {91, {"n", "a", "a"}},    {92, {"n", "a", "b"}},   {93, {"n", "a", "n"}},   {53, {"n", "c", "_"}},
    {94, {"n", "c", "a"}},    {95, {"n", "c", "b"}},   {96, {"n", "c", "n"}},   {54, {"n", "n", "_"}},
    {97, {"n", "n", "a"}},    {98, {"n", "n", "b"}},   {99, {"n", "n", "n"}},
}};

// Condition number of a glide letter in the zone perpendicular to axis position p (1 a, 2 b, 3 c).
int GlideCondition(int p, std::string_view letter) {
  if (letter == "n") return 4;
  if (p == 1) return letter == "b" ? 1 : 2;  // 0kl: k=2n (b), l=2n (c)
  if (p == 2) return letter == "a" ? 1 : 2;  // h0l: h=2n (a), l=2n (c)
  return letter == "a" ? 1 : 2;              // hk0: h=2n (a), k=2n (b)
}

std::vector<ExtinctionCandidate> OrthorhombicEntries(const OrthoElements& e) {
  const float v = LaueProbability;
  const float p0 = FloorProbability(1.0f - std::max({e.oA, e.oB, e.oC, e.pI, e.fF}));
  auto z = [&e](int c, int j) { return e.zone(c, j); };
  // h00 is axial class 3, 0k0 class 2, 00l class 1.
  const float h2 = e.axis(3, 1), k2 = e.axis(2, 1), l2 = e.axis(1, 1);
  const float h4 = e.axis(3, 2), k4 = e.axis(2, 2), l4 = e.axis(1, 2);
  const float free_h = FloorProbability(1.0f - h2), free_k = FloorProbability(1.0f - k2);
  const float free_l = FloorProbability(1.0f - l2);
  const std::array<float, 3> free_zone = {FloorProbability(1.0f - std::max({z(4, 1), z(4, 2), z(4, 4)})),
                                          FloorProbability(1.0f - std::max({z(5, 1), z(5, 2), z(5, 4)})),
                                          FloorProbability(1.0f - std::max({z(6, 1), z(6, 2), z(6, 4)}))};
  const std::array<float, 3> axis2 = {h2, k2, l2};
  const std::array<float, 3> free_axis = {free_h, free_k, free_l};
  std::vector<ExtinctionCandidate> out;
  const float lp = p0 * v;
  for (std::size_t i = 0; i < kPrimitive.size(); ++i) {
    const PrimitiveSymbol& s = kPrimitive[i];
    float fom = lp;
    if (i < 8) {
      for (int p = 0; p < 3; ++p) fom *= free_zone[p] * (s.positions[p] == "21" ? axis2[p] : free_axis[p]);
    } else {
      std::array<bool, 3> screw = {false, false, false};
      for (int p = 0; p < 3; ++p) {
        const std::string_view g = s.positions[p];
        if (g == "_") {
          fom *= free_zone[p];
          continue;
        }
        fom *= z(4 + p, GlideCondition(p + 1, g));
        // A glide's translation along an axis implies the 21 condition on that axis.
        if (g == "n") {
          for (int q = 0; q < 3; ++q) {
            if (q != p) screw[q] = true;
          }
        } else {
          screw[g == "a" ? 0 : (g == "b" ? 1 : 2)] = true;
        }
      }
      for (int q = 0; q < 3; ++q) fom *= screw[q] ? axis2[q] : free_axis[q];
    }
    out.push_back({kP, s.symbol, fom});
  }
  const float lc = e.oC * v, lb = e.oB * v, la = e.oA * v, li = e.pI * v, lf = e.fF * v;
  const float bc = z(4, 3), ac = z(5, 3), ab = z(6, 3);
  const float zb = z(4, 1), zc4 = z(4, 2), zn4 = z(4, 4), zd4 = z(4, 5);
  const float ya = z(5, 1), yc = z(5, 2), yn = z(5, 4), yd = z(5, 5);
  const float xa = z(6, 1), xb = z(6, 2), xn = z(6, 4), xd = z(6, 5);
  const float hkl2 = h2 * k2 * l2;
  const std::vector<ExtinctionCandidate> centred = {
      {kC, 29, lc * h2 * k2 * free_l * zb * ya * xn},
      {kC, 32, lc * hkl2 * zb * ya * xn},
      {kC, 102, lc * h2 * k2 * free_l * zb * ya * ab},
      {kC, 42, lc * hkl2 * zb * ac * xn},
      {kC, 110, lc * hkl2 * zb * ac * ab},
      {kC, 41, lc * hkl2 * bc * ya * xn},
      {kC, 109, lc * hkl2 * bc * ya * ab},
      {kC, 50, lc * hkl2 * bc * ac * xn},
      {kC, 111, lc * hkl2 * bc * ac * ab},
      {kB, 29, lb * h2 * l2 * free_k * zc4 * yn * xa},
      {kB, 31, lb * hkl2 * zc4 * yn * xa},
      {kB, 40, lb * hkl2 * zc4 * yn * ab},
      {kB, 101, lb * h2 * l2 * free_k * zc4 * ac * xa},
      {kB, 107, lb * hkl2 * zc4 * ac * ab},
      {kB, 39, lb * hkl2 * bc * yn * xa},
      {kB, 56, lb * hkl2 * bc * yn * ab},
      {kB, 106, lb * hkl2 * bc * ac * xa},
      {kB, 108, lb * hkl2 * bc * ac * ab},
      {kA, 29, la * k2 * l2 * free_h * zn4 * yc * xb},
      {kA, 30, la * hkl2 * zn4 * yc * xb},
      {kA, 38, la * hkl2 * zn4 * yc * ab},
      {kA, 37, la * hkl2 * zn4 * ac * xb},
      {kA, 64, la * hkl2 * zn4 * ac * ab},
      {kA, 100, la * k2 * l2 * free_h * bc * yc * xb},
      {kA, 104, la * hkl2 * bc * yc * ab},
      {kA, 103, la * hkl2 * bc * ac * xb},
      {kA, 105, la * hkl2 * bc * ac * ab},
      {kI, 29, li * hkl2 * zn4 * yn * xn},
      {kI, 102, li * hkl2 * zn4 * yn * ab},
      {kI, 101, li * hkl2 * zn4 * ac * xn},
      {kI, 68, li * hkl2 * zn4 * ac * ab},
      {kI, 100, li * hkl2 * bc * yn * xn},
      {kI, 58, li * hkl2 * bc * yn * ab},
      {kI, 46, li * hkl2 * bc * ac * xn},
      {kI, 76, li * hkl2 * bc * ac * ab},
      {kF, 29, lf * hkl2 * zn4 * yn * xn},
      {kF, 120, lf * h4 * k4 * l4 * bc * yd * xd},
      {kF, 121, lf * h4 * k4 * l4 * zd4 * ac * xd},
      {kF, 122, lf * h4 * k4 * l4 * zd4 * yd * ab},
      {kF, 123, lf * h4 * k4 * l4 * zd4 * yd * xd},
  };
  out.insert(out.end(), centred.begin(), centred.end());
  return out;
}

void HalfRules(OrthoElements& e) {
  for (int c = 1; c <= 3; ++c) {
    for (int j = 1; j <= 2; ++j) HalfWhenUnmeasured(e.axis(c, j), c, j);
  }
  for (int c = 4; c <= 6; ++c) {
    for (int j = 1; j <= 5; ++j) HalfWhenUnmeasured(e.zone(c, j), c, j);
  }
}

// Lattice values: exactly one face centring, F from all three, and the primitive remainder.
void SetLatticeValues(OrthoElements& e, float pA, float pB, float pC, float pF) {
  e.oA = pA * (1.0f - pB) * (1.0f - pC);
  e.oB = (1.0f - pA) * pB * (1.0f - pC);
  e.oC = (1.0f - pA) * pC * (1.0f - pB);
  e.fF = (pA > 0.35f && pB > 0.35f && pC > 0.35f) ? e.oA * e.oB * e.oC + pF : std::min({pA, pB, pC});
}

}  // namespace

void TestExtinctionsOrthorhombic() {
  const bool el = ElectronData();
  FixedArray<float, 5> q;
  for (int j = 1; j <= 5; ++j) q(j) = 1.0f - std::min(0.9f, AbsenceRatio(7, j));
  const float qC = q(1), qA = q(2), qB = q(3), qI = q(4), qF = q(5);
  const float pC = PenaliseStrongViolations(7, 1, qC, 0.0f);
  const float pA = PenaliseStrongViolations(7, 2, qA, 0.0f);
  const float pB = PenaliseStrongViolations(7, 3, qB, 0.0f);
  const float pI = PenaliseStrongViolations(7, 4, qI, 0.0f);
  const float pF = PenaliseStrongViolations(7, 5, qF, 0.0f);
  OrthoElements first{};
  SetLatticeValues(first, pA, pB, pC, pF);
  first.pI = pI;
  if (el) {
    OrthorhombicFaceCentringFlag = first.fF >= 0.8f ? 1 : 0;
  } else {
    OrthorhombicFaceCentringFlag = 0;
    first.oA = FloorProbability(first.oA);
    first.oB = FloorProbability(first.oB);
    first.oC = FloorProbability(first.oC);
    first.pI = FloorProbability(first.pI);
    first.fF = FloorProbability(first.fF);
  }
  for (int c = 1; c <= 3; ++c) {
    first.axis(c, 1) = AxialElement(c, 1);
    const float start = std::min(0.9f, el ? AbsenceRatio(c, 2) : ForbiddenRatio(c, 2));
    const float w = LowerStrongStart(c, 2, start);
    first.axis(c, 2) = FloorProbability(PenaliseStrongViolations(c, 2, ShrinkTowardHalf(c, 2, 1.0f - w), 0.0f));
  }
  // Centring priors that imply each zone condition (the bc, ac, ab and d conditions have none).
  const FixedArray<float, 3, 5> pref = {
      std::max(qF, qC), std::max(qF, qC), std::max(qF, qB),        // condition 1 of 0kl, h0l, hk0
      std::max(qF, qB), std::max(qF, qA), std::max(qF, qA),        // condition 2
      0.0f, 0.0f, 0.0f,                                            // condition 3
      std::max({qF, qI, qA}), std::max({qF, qI, qB}), std::max({qF, qI, qC}),  // condition 4
      0.0f, 0.0f, 0.0f};                                           // condition 5
  for (int c = 4; c <= 6; ++c) {
    for (int j = 1; j <= 5; ++j) {
      const float start = 1.0f - std::min(0.9f, AbsenceRatio(c, j));
      first.zone(c, j) = FloorProbability(PenaliseStrongViolations(c, j, start, pref(c - 3, j)));
    }
  }
  if (el) HalfRules(first);
  auto build = [&](int pass) {
    if (pass == 1) return OrthorhombicEntries(first);
    const ClassConditionTable<float>& f = PseudoTranslationFactor;
    OrthoElements e = first;
    for (int c = 1; c <= 3; ++c) {
      for (int j = 1; j <= 2; ++j) e.axis(c, j) = FloorProbability(first.axis(c, j) * f(c, j));
    }
    for (int c = 4; c <= 6; ++c) {
      for (int j = 1; j <= 5; ++j) e.zone(c, j) = FloorProbability(first.zone(c, j) * f(c, j));
    }
    e.oC = FloorProbability(first.oC * f(7, 1));
    e.oA = FloorProbability(first.oA * f(7, 2));
    e.oB = FloorProbability(first.oB * f(7, 3));
    e.pI = FloorProbability(first.pI * f(7, 4));
    e.fF = FloorProbability(first.fF * f(7, 5));
    if (el) HalfRules(e);
    return OrthorhombicEntries(e);
  };
  RunExtinctionTest(11, 0, false, build);
}

namespace {
const StartValue kStartValues[] = {OrthorhombicFaceCentringFlag};
}  // namespace

void ResetOrthorhombicTests() { RestoreStartValues(kStartValues); }

}  // namespace ket
