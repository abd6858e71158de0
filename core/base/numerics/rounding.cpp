#include "core/base/numerics/rounding.hpp"

#include <climits>
#include <cmath>

namespace ket {

int Nint(float x) {
  if (std::isnan(x)) return 0;
  // std::round is exact for every float, so only the range needs a guard.
  const float r = std::round(x);
  if (r >= 2147483648.0f) return INT_MAX;
  if (r <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(r);
}

float Anint(float x) { return std::round(x); }

}  // namespace ket
