#include "core/base/scattering_random.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/base/io_units.hpp"
#include "core/base/species_tables.hpp"

namespace ket {

int AuxiliaryUnit = 36;

float ScatteringFactorAtS2(int k, float s2) {
  float f = SpeciesC(k);
  for (int i = 1; i <= 4; ++i) f = f + SpeciesA(i, k) * std::exp(-SpeciesB(i, k) * s2);
  if (SpeciesElectronFlag(k) > 0) {
    // Mott-Bethe: f(e) = 0.023934 (Z - f(x)) / s2, with s2 in 1/Angstrom^2.
    return (static_cast<float>(SpeciesAtomicNumber(k)) - f) * 0.023934f / s2;
  }
  return f;
}

void RandomRandu(int seed, int& new_seed, float& r) {
  // 32-bit product with wrap-around; a negative product has its sign bit cleared (+ 2^31).
  const std::uint32_t product = static_cast<std::uint32_t>(seed) * 65539u;
  new_seed = static_cast<int>(product & 0x7fffffffu);
  r = static_cast<float>(new_seed) * 4.656612873077392578125e-10f;  // 2^-31, exact
}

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

void CloseAuxiliaryUnitStub(const float* /*values*/, int /*n1*/, int /*n2*/) { UnitClose(AuxiliaryUnit); }

}  // namespace ket
