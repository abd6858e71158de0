#include "core/data/reflections/stray_reflections.hpp"

#include <algorithm>

namespace ket {

STRAY_REFLECTIONS_TYPE FindStrayReflections(std::span<const TakenReflection> taken) {
  STRAY_REFLECTIONS_TYPE result;
  if (taken.empty()) return result;
  std::vector<float> rho(taken.size());
  for (std::size_t i = 0; i < taken.size(); ++i) rho[i] = taken[i].rho;
  // The lower median: of two reflections, the farther one is measured against the nearer.
  const auto middle = rho.begin() + static_cast<std::ptrdiff_t>((rho.size() - 1) / 2);
  std::nth_element(rho.begin(), middle, rho.end());
  result.median_rho = *middle;
  // rho goes with the square of 1/d.
  const float limit = static_cast<float>(kStrayReach * kStrayReach) * result.median_rho;
  for (std::size_t i = 0; i < taken.size(); ++i)
    if (taken[i].rho > limit) result.stray.push_back(i);
  return result;
}

}  // namespace ket
