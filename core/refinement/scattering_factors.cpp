#include "core/refinement/scattering_factors.hpp"

#include <cmath>

#include "core/crystal/species_tables.hpp"

namespace ket {

namespace {
constexpr float kMottBethe = 0.023934f;
constexpr float kLargestExponent = 60.0f;
}  // namespace

float ScatteringFactorAtS2Guarded(int& t, float& s2) {
  float f = SpeciesC(t);
  for (int i = 1; i <= 4; ++i) {
    const float x = SpeciesB(i, t) * s2;
    if (x <= kLargestExponent) f = f + SpeciesA(i, t) * std::exp(-x);
  }
  if (SpeciesElectronFlag(t) > 0) {
    if (s2 > 0.0f) return (static_cast<float>(SpeciesAtomicNumber(t)) - f) * kMottBethe / s2;
    // Z - f(s2) ~ s2 sum a_i b_i near s = 0 for a neutral atom.
    float slope = 0.0f;
    for (int i = 1; i <= 4; ++i) slope = slope + SpeciesA(i, t) * SpeciesB(i, t);
    return kMottBethe * slope;
  }
  return f;
}

}  // namespace ket
