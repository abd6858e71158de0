#include "core/base/scattering_random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/base/io_units.hpp"

#include "core/base/species_tables.hpp"

namespace ket {
namespace {

// Carbon-like Gaussian coefficients in species slot k.
void SetSpecies(int k, int z, int electron_flag) {
  const float a[4] = {2.31f, 1.02f, 1.5886f, 0.865f};
  const float b[4] = {20.8439f, 10.2075f, 0.5687f, 51.6512f};
  for (int i = 1; i <= 4; ++i) {
    SpeciesA(i, k) = a[i - 1];
    SpeciesB(i, k) = b[i - 1];
  }
  SpeciesC(k) = 0.2156f;
  SpeciesAtomicNumber(k) = z;
  SpeciesElectronFlag(k) = electron_flag;
}

TEST(ScatteringFactorTest, GaussianSumAddedOntoConstantInOrder) {
  SetSpecies(3, 6, 0);
  EXPECT_EQ(ScatteringFactorAtS2(3, 0.0f), 0.2156f + 2.31f + 1.02f + 1.5886f + 0.865f);
  const float s2 = 0.25f;
  float f = 0.2156f;
  f = f + 2.31f * std::exp(-20.8439f * s2);
  f = f + 1.02f * std::exp(-10.2075f * s2);
  f = f + 1.5886f * std::exp(-0.5687f * s2);
  f = f + 0.865f * std::exp(-51.6512f * s2);
  EXPECT_EQ(ScatteringFactorAtS2(3, s2), f);
}

TEST(ScatteringFactorTest, MottBetheForElectronFlaggedSpecies) {
  SetSpecies(18, 6, 1);
  const float s2 = 0.1f;
  SpeciesElectronFlag(18) = 0;
  const float fx = ScatteringFactorAtS2(18, s2);
  SpeciesElectronFlag(18) = 1;
  EXPECT_EQ(ScatteringFactorAtS2(18, s2), (6.0f - fx) * 0.023934f / s2);
  // A species whose X-ray factor equals Z scatters no electrons.
  for (int i = 1; i <= 4; ++i) SpeciesA(i, 18) = 0.0f;
  SpeciesC(18) = 6.0f;
  EXPECT_EQ(ScatteringFactorAtS2(18, s2), 0.0f);
}

TEST(RandomRanduTest, KnownSeedsAndRange) {
  int seed = 0;
  float r = -1.0f;
  RandomRandu(1, seed, r);
  EXPECT_EQ(seed, 65539);
  EXPECT_EQ(r, 65539.0f * 4.656612873077392578125e-10f);
  RandomRandu(0, seed, r);
  EXPECT_EQ(seed, 0);
  EXPECT_EQ(r, 0.0f);
  RandomRandu(2147483647, seed, r);
  EXPECT_EQ(seed, 2147418109);
  EXPECT_EQ(r, 0.999969482421875f);
  // A product that wraps negative has its sign bit cleared.
  RandomRandu(40000, seed, r);
  EXPECT_EQ(seed, static_cast<int>((40000LL * 65539LL) % 2147483648LL));
}

TEST(RandomRanduTest, SequenceIsReproducibleAndInUnitInterval) {
  // The first values of the classic sequence from seed 1: 65539, 393225, 1769499, ...
  int seed = 1;
  float r = 0.0f;
  const int expected[] = {65539, 393225, 1769499, 7077969, 26542323};
  for (int want : expected) {
    RandomRandu(seed, seed, r);
    EXPECT_EQ(seed, want);
  }
  for (int i = 0; i < 1000; ++i) {
    RandomRandu(seed, seed, r);
    ASSERT_GE(seed, 0);
    ASSERT_GE(r, 0.0f);
    ASSERT_LE(r, 1.0f);
  }
}

TEST(PackedCodeTest, CodeTripleRoundTrip) {
  const int cases[][3] = {{-4096, -4096, -1}, {0, 0, 0}, {4095, 4095, 30}, {-7, 123, 5}, {100, -4000, 29}};
  for (const auto& c : cases) {
    const int n = (c[0] + 4096) * 262144 + (c[1] + 4096) * 32 + (c[2] + 1);
    int f1 = 0, f2 = 0, f3 = 0;
    UnpackCodeTriple(n, f1, f2, f3);
    EXPECT_EQ(f1, c[0]);
    EXPECT_EQ(f2, c[1]);
    EXPECT_EQ(f3, c[2]);
    int g1 = 0, g2 = 0, g3 = 0;
    UnpackCodeTriple(-n, g1, g2, g3);
    EXPECT_EQ(g1, f1);
    EXPECT_EQ(g2, f2);
    EXPECT_EQ(g3, f3);
  }
}

TEST(PackedCodeTest, CodeTripleOfMostNegativeIntegerDoesNotOverflow) {
  int f1 = 0, f2 = 0, f3 = 0;
  UnpackCodeTriple(-2147483647 - 1, f1, f2, f3);
  EXPECT_EQ(f1, 4096);
  EXPECT_EQ(f2, -4096);
  EXPECT_EQ(f3, -1);
}

TEST(PackedCodeTest, HklCodeRoundTrip) {
  const int cases[][3] = {{0, 0, 0}, {5, -3, 7}, {0, -256, 255}, {12, 255, -256}, {3, 0, -1}};
  for (const auto& c : cases) {
    const int n = c[0] * 262144 + (c[1] + 256) * 512 + (c[2] + 256);
    int h = -1, k = -1, l = -1;
    UnpackHklCode(n, h, k, l);
    EXPECT_EQ(h, c[0]);
    EXPECT_EQ(k, c[1]);
    EXPECT_EQ(l, c[2]);
  }
  int h = 0, k = 0, l = 0;
  UnpackHklCode(131328, h, k, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(l, 0);
}

TEST(AngleDifferenceTest, ShorterWayRound) {
  EXPECT_EQ(AngleDifference360(10, 350), 20);
  EXPECT_EQ(AngleDifference360(0, 180), 180);
  EXPECT_EQ(AngleDifference360(350, 10), 20);
  EXPECT_EQ(AngleDifference360(30, 100), 70);
}

TEST(AuxiliaryUnitTest, StubClosesTheAuxiliaryUnit) {
  const std::string path = ::testing::TempDir() + "aux_unit_stub.txt";
  ASSERT_EQ(UnitOpen(AuxiliaryUnit, path, UnitOpenSpec{}), 0);
  ASSERT_TRUE(UnitIsOpen(AuxiliaryUnit));
  CloseAuxiliaryUnitStub(nullptr, 0, 0);
  EXPECT_FALSE(UnitIsOpen(AuxiliaryUnit));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace ket
