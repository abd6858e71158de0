#include "core/data/space_group_search/crystal_system_check.hpp"

#include <cmath>

#include "core/crystal/cell_metric.hpp"
#include "core/data/space_group_search/laue_agreement.hpp"

namespace ket {

namespace {
constexpr float kAngleTolerance = 0.05f;
}

int CrystalSystemFromCell() {
  FixedArray<float, 6> v, su;
  for (int i = 1; i <= 6; ++i) {
    v(i) = WorkingCell(i);
    su(i) = WorkingCell(i + 6);
  }
  if (su(1) <= 0.0f) {
    for (int i = 1; i <= 6; ++i) su(i) = v(i) / 1000.0f;
  }
  const float a = v(1), b = v(2), c = v(3), alpha = v(4), beta = v(5), gamma = v(6);
  auto within = [&](float x, float y, int i, int j) { return std::abs(x - y) <= 0.5f * (su(i) + su(j)); };
  const bool alpha_right = std::abs(alpha - 90.0f) <= kAngleTolerance;
  if (within(alpha, beta, 4, 5) && std::abs(alpha - gamma) <= kAngleTolerance) {
    if (!within(a, b, 1, 2)) return 4;
    if (!within(a, c, 1, 3)) return 5;
    return std::abs(alpha - 90.0f) > kAngleTolerance ? 8 : 7;
  }
  if (within(alpha, beta, 4, 5) && alpha_right) return std::abs(gamma - 120.0f) <= kAngleTolerance ? 6 : 3;
  if (within(alpha, gamma, 4, 6) && alpha_right) return 2;
  if (within(beta, gamma, 5, 6) && std::abs(beta - 90.0f) <= su(5)) return 1;
  return 0;
}

void GuessCrystalSystemForCheck(std::string& text, int& status) {
  int code = CrystalSystemFromCell();
  CompareEquivalentRBySystem(text, code, status);
  if (status == -2) status = 0;
}

}  // namespace ket
