#include "core/base/numerics/small_matrix_uncalled.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace ket {
namespace {

// Rotations by 90 degrees about z and about x, and a cell of a = 2, b = 3, c = 4, by columns.
constexpr std::array<float, 9> kRotZ = {0, 1, 0, -1, 0, 0, 0, 0, 1};
constexpr std::array<float, 9> kRotX = {1, 0, 0, 0, 0, 1, 0, -1, 0};
constexpr std::array<float, 9> kMetric = {4, 0, 0, 0, 9, 0, 0, 0, 16};

TEST(VectorHelpersUncalled, SumsProductsAndTransposes) {
  std::array<float, 3> sum{};
  VecSum3(std::array<float, 3>{1, 2, 3}, std::array<float, 3>{4, -5, 6}, sum);
  EXPECT_EQ(sum, (std::array<float, 3>{5, -3, 9}));

  // C B A applies A first: Rx then Rz then the identity takes y to z and leaves it there.
  const std::array<float, 9> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<float, 9> cba{};
  ProductOfThree3(kRotX, kRotZ, unit, cba);
  // Rz Rx: y -> z -> z; x -> x -> y.
  EXPECT_EQ(cba, (std::array<float, 9>{0, 1, 0, 0, 0, 1, 1, 0, 0}));

  std::array<int, 9> t{};
  TransposeInt3(std::array<int, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}, t);
  EXPECT_EQ(t, (std::array<int, 9>{0, -1, 0, 1, 0, 0, 0, 0, 1}));

  float ratio = 0;
  QuadraticFormRatio(unit, kMetric, std::array<float, 3>{0, 1, 0}, ratio);
  EXPECT_EQ(ratio, 9.0f);
}

TEST(VectorHelpersUncalled, AxesInCrystalSpace) {
  std::array<float, 3> u = {0, 0, 2};
  std::array<float, 4> w{};
  NormaliseAxisAndProject(u, std::array<float, 3>{0.1f, 0.2f, 0.5f}, kMetric, w);
  EXPECT_EQ(u, (std::array<float, 3>{0, 0, 0.25f}));
  EXPECT_EQ(w, (std::array<float, 4>{0, 0, 4, 2}));  // 0.5 of c is 2 A along the axis

  float d = 0;
  DistanceFromAxis(std::array<float, 3>{0, 0, 0.25f}, std::array<float, 3>{0.5f, 0, 0.5f}, kMetric, d);
  EXPECT_FLOAT_EQ(d, 1.0f);  // 0.5 of a
}

TEST(VectorHelpersUncalled, OperatorsOnVectorsAndTensors) {
  std::array<float, 3> v{};
  ApplyOperatorToVectorOrTensor(kRotZ, std::array<float, 3>{0.5f, 0, 0}, std::array<float, 3>{1, 0, 0}, v, 1);
  EXPECT_EQ(v, (std::array<float, 3>{0.5f, -1, 0}));
  std::array<float, 9> x = {1, 0, 0, 0, 2, 0, 0, 0, 3};
  std::array<float, 9> out{};
  ApplyOperatorToVectorOrTensor(kRotZ, std::array<float, 3>{}, x, out, 2);
  EXPECT_EQ(out, (std::array<float, 9>{0, 2, 0, -2, 0, 0, 0, 0, 9}));
}

TEST(VectorHelpersUncalled, CodesAndTranslationRanges) {
  struct Codes {
    float p, q;
    std::array<int, 6> out;
  };
  for (const Codes& c : {Codes{2345, 123456, {2, 34, 5, 12, 34, 56}}, Codes{-2345, 7, {2, -34, 5, 0, 0, 7}}}) {
    std::array<int, 6> out{};
    DecodeSymmetryCodes(c.p, c.q, out);
    EXPECT_EQ(out, c.out) << c.p;
  }
  struct Box {
    float c, r;
    int hi, lo;
  };
  for (const Box& b : {Box{0.5f, 0.2f, 1, -1}, Box{1.2f, 0.1f, 3, 0}, Box{-0.4f, 0.1f, 0, -2},
                       Box{1.5f, 0.5f, 4, 0}}) {
    std::array<int, 3> hi{};
    std::array<int, 3> lo{};
    TranslationRangeForBox(std::array<float, 3>{b.c, b.c, b.c}, std::array<float, 3>{b.r, b.r, b.r}, hi, lo);
    EXPECT_EQ(hi, (std::array<int, 3>{b.hi, b.hi, b.hi})) << b.c;
    EXPECT_EQ(lo, (std::array<int, 3>{b.lo, b.lo, b.lo})) << b.c;
  }
}

}  // namespace
}  // namespace ket
