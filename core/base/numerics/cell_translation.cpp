#include "core/base/numerics/cell_translation.hpp"

#include <cmath>

#include "core/base/numerics/rounding.hpp"

namespace ket {

float EncodeCellTranslation(std::span<const float, 3> t) {
  return static_cast<float>(100 * (Nint(t[0]) + 5) + 10 * (Nint(t[1]) + 5) + (Nint(t[2]) + 5));
}

void ReduceToNearestCell(std::span<float, 3> v, std::span<float, 3> t) {
  for (int i = 0; i < 3; ++i) {
    t[i] = 0.0f;
    if (!std::isfinite(v[i]) || std::fabs(v[i]) <= 0.5f) continue;
    // All the whole-cell steps at once: the same result as stepping one cell at a time (every
    // step is exact below 2^24), and no endless walk for a component so large that a step of one
    // cell no longer changes it.
    const float steps = std::copysign(std::ceil(std::fabs(v[i]) - 0.5f), v[i]);
    v[i] -= steps;
    t[i] = steps;
  }
}

}  // namespace ket
