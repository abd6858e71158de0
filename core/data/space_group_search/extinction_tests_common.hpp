// What the per-system extinction tests share: how a presence probability of a symmetry element is
// formed from the absence statistics, and how the two passes (plain, and corrected for
// pseudo-translation) of a test are appended, post-processed and finalised.
#pragma once

#include <functional>
#include <vector>

#include "core/data/space_group_search/extinction_groups.hpp"

namespace ket {

bool ElectronData();
// min(0.9, v), then for X-ray and neutron data max(0.1, v).
float ClampProbability(float v);
// max(0.1, v) for X-ray and neutron data; electron data are never floored.
float FloorProbability(float v);
// Centring element of condition j of class 7: prior q = 1 - clamp(AbsenceRatio(7,j)).
float CentringPrior(int j);
// Screw element of axial class x, condition j: start w from the ratios, lower a strong start when the
// allowed reflections are much stronger, shrink toward 0.5 and penalise strong violations.
float AxialElement(int x, int j);
// The start value w of the axial recipe before the allowed-ratio rule.
float AxialStart(int x, int j);
// w lowered to 0.4 when w >= 0.6 and AllowedRatio(x,j) > 3.5 w.
float LowerStrongStart(int x, int j, float w);
// 1 - clamp(AbsenceRatio(c,j)), penalised with the centring prior pref.
float ZoneElement(int c, int j, float pref);
// Electron data: an element becomes 0.5 when its class was not measured or no reflection of the
// class is allowed by its condition.
void HalfWhenUnmeasured(float& p, int c, int j);
void HalfWhenClassUnmeasured(int c, std::initializer_list<std::pair<float*, int>> elements);

// Runs the passes of one test. build(pass) returns the candidates of that pass (pass 2 with
// corrected probabilities); level is the test's print level. Before the corrected pass the
// tetragonal test prints a banner: on_second_pass runs just before build(2).
void RunExtinctionTest(int laue_class, int level, bool debug_line,
                       const std::function<std::vector<ExtinctionCandidate>(int)>& build,
                       const std::function<void()>& on_second_pass = {});

}  // namespace ket
