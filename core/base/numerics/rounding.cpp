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

int TruncateInto(float x, int low, int high) {
  // Compared as reals first: the conversion itself is undefined beyond the int range.
  if (!(x > static_cast<float>(low))) return low;
  if (x >= static_cast<float>(high)) return high;
  return static_cast<int>(x);
}

}  // namespace ket
