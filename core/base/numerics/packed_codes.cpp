#include "core/base/numerics/packed_codes.hpp"

#include <cstdlib>

namespace ket {

void UnpackCodeTriple(int n, int& f1, int& f2, int& f3) {
  // The absolute value is taken in 64 bits, so that -2^31 cannot overflow.
  const long long m = std::llabs(static_cast<long long>(n));
  f1 = static_cast<int>(m / 262144 - 4096);
  f2 = static_cast<int>((m / 32) % 8192 - 4096);
  f3 = static_cast<int>(m % 32 - 1);
}

void UnpackHklCode(int n, int& h, int& k, int& l) {
  // Integer division truncates towards zero; remainders take the sign of n.
  h = n / 262144;
  const int r = n - h * 262144;
  k = r / 512 - 256;
  l = (r - (r / 512) * 512) - 256;
}

int AngleDifference360(int a, int b) {
  const int d = std::abs(a - b);
  return 360 - d < d ? 360 - d : d;
}

}  // namespace ket
