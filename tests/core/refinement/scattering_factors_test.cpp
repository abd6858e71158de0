#include "core/refinement/scattering_factors.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/crystal/species_tables.hpp"

namespace ket {
namespace {

class GuardedScatteringFactor : public ::testing::Test {
 protected:
  void SetUp() override {
    SpeciesC(1) = 0.5f;
    for (int i = 1; i <= 4; ++i) {
      SpeciesA(i, 1) = static_cast<float>(i);
      SpeciesB(i, 1) = 10.0f * static_cast<float>(i);  // exponents 10 s2, 20 s2, 30 s2, 40 s2
    }
    SpeciesAtomicNumber(1) = 11;
  }
};

TEST_F(GuardedScatteringFactor, TermsBeyondTheExponentLimitAreLeftOut) {
  int t = 1;
  float s2 = 0.0f;
  EXPECT_FLOAT_EQ(ScatteringFactorAtS2Guarded(t, s2), 10.5f);
  // At s2 = 1.5 the last term has exponent exactly 60: still added.
  s2 = 1.5f;
  const float at_limit =
      0.5f + std::exp(-15.0f) + 2.0f * std::exp(-30.0f) + 3.0f * std::exp(-45.0f) + 4.0f * std::exp(-60.0f);
  EXPECT_FLOAT_EQ(ScatteringFactorAtS2Guarded(t, s2), at_limit);
  // Just beyond: the last term is dropped (it would add 4 exp(-60.0004)).
  SpeciesB(4, 1) = 40.0003f;
  EXPECT_FLOAT_EQ(ScatteringFactorAtS2Guarded(t, s2), at_limit - 4.0f * std::exp(-60.0f));
}

// Electron species: the Mott-Bethe form, and a finite value at s = 0.
TEST_F(GuardedScatteringFactor, ElectronSpeciesStayFiniteAtZero) {
  int t = 1;
  SpeciesElectronFlag(1) = 1;
  float s2 = 0.25f;
  float x = 0.5f;
  for (int i = 1; i <= 4; ++i) x += SpeciesA(i, 1) * std::exp(-SpeciesB(i, 1) * 0.25f);
  EXPECT_FLOAT_EQ(ScatteringFactorAtS2Guarded(t, s2), (11.0f - x) * 0.023934f / 0.25f);
  s2 = 0.0f;
  const float zero = ScatteringFactorAtS2Guarded(t, s2);
  EXPECT_TRUE(std::isfinite(zero));
  EXPECT_FLOAT_EQ(zero, 0.023934f * (10.0f + 40.0f + 90.0f + 160.0f));
}

}  // namespace
}  // namespace ket
