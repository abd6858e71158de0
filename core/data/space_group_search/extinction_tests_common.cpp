#include "core/data/space_group_search/extinction_tests_common.hpp"

#include <algorithm>

#include "core/blocks/run_parameters.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"

namespace ket {

bool ElectronData() { return RadiationKind == 2; }

float ClampProbability(float v) {
  v = std::min(0.9f, v);
  return ElectronData() ? v : std::max(0.1f, v);
}

float FloorProbability(float v) { return ElectronData() ? v : std::max(0.1f, v); }

float CentringPrior(int j) { return 1.0f - ClampProbability(AbsenceRatio(7, j)); }

float AxialStart(int x, int j) {
  return ElectronData() ? std::min(0.9f, AbsenceRatio(x, j)) : ClampProbability(ForbiddenRatio(x, j));
}

float LowerStrongStart(int x, int j, float w) {
  if (w >= 0.6f && AllowedRatio(x, j) > 3.5f * w) return 0.4f;
  return w;
}

float AxialElement(int x, int j) {
  const float w = LowerStrongStart(x, j, AxialStart(x, j));
  return PenaliseStrongViolations(x, j, ShrinkTowardHalf(x, j, 1.0f - w), 0.0f);
}

float ZoneElement(int c, int j, float pref) {
  return PenaliseStrongViolations(c, j, 1.0f - ClampProbability(AbsenceRatio(c, j)), pref);
}

void HalfWhenUnmeasured(float& p, int c, int j) {
  if (SubsetCount(c) == 0 || AllowedCount(c, j) == 0.0f) p = 0.5f;
}

void HalfWhenClassUnmeasured(int c, std::initializer_list<std::pair<float*, int>> elements) {
  for (const auto& [p, j] : elements) HalfWhenUnmeasured(*p, c, j);
}

void RunExtinctionTest(int laue_class, int level, bool debug_line,
                       const std::function<std::vector<ExtinctionCandidate>(int)>& build,
                       const std::function<void()>& on_second_pass) {
  const int w0 = sg_search::FomWordCount;
  // A test with print level 1 lists its entries in stored order before they are ordered.
  auto finalise = [level] {
    if (level == 1) {
      NameExtinctionEntries();
      PrintExtinctionGroups();
    }
    ScoreExtinctionGroups(level);
  };
  if (AppendExtinctionEntries(w0, 1, laue_class, build(1), debug_line)) {
    finalise();
    return;
  }
  if (PseudoTranslationFlag == 0) return;
  if (on_second_pass) on_second_pass();
  if (AppendExtinctionEntries(w0, 2, laue_class, build(2), debug_line)) finalise();
}

}  // namespace ket
