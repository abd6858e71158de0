#include "core/base/numerics/small_matrix.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"

namespace ket {
namespace {

using Matrix = FixedArray<float, 3, 3>;
using Vector = FixedArray<float, 3>;

std::string StandardOutputOf(const std::function<void()>& action) {
  ::testing::internal::CaptureStdout();
  action();
  FlushAllUnits();
  return ::testing::internal::GetCapturedStdout();
}

const Matrix kGeneral{2, -1, 0.5f, 1, 3, -2, 0.25f, 4, 1};  // by columns

TEST(SmallMatrix, ProductsAndTranspose) {
  const Matrix unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vector v{3.5f, -2, 0.125f};
  Vector u;
  MatVecMul3(unit, v, u);
  EXPECT_EQ(u, v);

  // M^T v equals (transpose of M) v bit for bit; the plain-array form gives the same.
  Matrix t;
  Transpose3x3(kGeneral, t);
  EXPECT_EQ(t(1, 2), kGeneral(2, 1));
  Vector a, b;
  MatTVecMul3(kGeneral, v, a);
  MatVecMul3(t, v, b);
  EXPECT_EQ(a, b);
  std::array<float, 9> plain;
  std::copy(kGeneral.begin(), kGeneral.end(), plain.begin());
  std::array<float, 3> pv{3.5f, -2, 0.125f};
  MatTVecMul3(plain, pv, pv);  // the result may overwrite the vector
  EXPECT_EQ(pv[0], a(1));
  EXPECT_EQ(pv[2], a(3));

  Matrix c;
  MatMul3(kGeneral, unit, c);
  EXPECT_EQ(c, kGeneral);
  MatMul3(kGeneral, t, c);
  EXPECT_FLOAT_EQ(c(1, 2), kGeneral(1, 1) * kGeneral(2, 1) + kGeneral(1, 2) * kGeneral(2, 2) + kGeneral(1, 3) * kGeneral(2, 3));
}

TEST(SmallMatrix, InverseThroughCofactors) {
  const std::string quiet = StandardOutputOf([] {
    float det = 0;
    Matrix inverse;
    Invert3x3(Matrix{2, 0, 0, 0, 4, 0, 0, 0, 8}, det, inverse);
    EXPECT_EQ(det, 64.0f);
    EXPECT_EQ(inverse, (Matrix{0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f}));

    Invert3x3(kGeneral, det, inverse);
    Matrix product;
    MatMul3(kGeneral, inverse, product);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(product(i, j), i == j ? 1.0f : 0.0f, 1e-6f);

    // An operator rotation with det -1 inverts exactly in integers.
    const FixedArray<int, 3, 3> r{1, 0, 0, -1, -1, 0, 0, 0, 1};
    int idet = 0;
    FixedArray<int, 3, 3> ri;
    InvertInt3x3(r, idet, ri);
    EXPECT_EQ(idet, -1);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_EQ(r(i, 1) * ri(1, j) + r(i, 2) * ri(2, j) + r(i, 3) * ri(3, j), i == j ? 1 : 0);
  });
  EXPECT_EQ(quiet, "");
}

TEST(SmallMatrix, SingularMatrixPrintsRowsAndCofactors) {
  // Rows (1 2 3), (1 2 3), (0 1 4), stored by columns.
  float det = 1;
  std::array<float, 9> inverse{};
  const std::string printed = StandardOutputOf([&] {
    Invert3x3(std::array<float, 9>{1, 1, 0, 2, 2, 1, 3, 3, 4}, det, inverse);
  });
  EXPECT_EQ(det, 0.0f);
  EXPECT_FALSE(std::isfinite(inverse[0]));
  EXPECT_EQ(printed,
            "        1.000   2.000   3.000\n"
            "        1.000   2.000   3.000\n"
            "        0.000   1.000   4.000\n"
            "        5.000  -4.000   1.000\n"
            "       -5.000   4.000  -1.000\n"
            "        0.000   0.000   0.000\n");

  int idet = 1;
  std::array<int, 9> int_inverse{7, 7, 7, 7, 7, 7, 7, 7, 7};
  const std::string int_printed = StandardOutputOf([&] {
    InvertInt3x3(std::array<int, 9>{1, 1, 0, 2, 2, 1, 3, 3, 4}, idet, int_inverse);
  });
  EXPECT_EQ(idet, 0);
  EXPECT_EQ(int_inverse, (std::array<int, 9>{}));
  EXPECT_EQ(int_printed,
            "            1       2       3\n"
            "            1       2       3\n"
            "            0       1       4\n"
            "            5      -4       1\n"
            "           -5       4      -1\n"
            "            0       0       0\n");
}

TEST(SmallMatrix, MetricLengthReadsTheLowerTriangle) {
  Matrix g{1, 0, 0, 99, 1, 0, 99, 99, 1};  // upper triangle is never read
  float s2 = 0;
  EXPECT_EQ(MetricLength(g, Vector{3, 4, 0}, s2), 5.0f);
  EXPECT_EQ(s2, 25.0f);
  // Monoclinic-like metric: the off-diagonal term counts twice.
  Matrix m{4, 0, 1, 0, 9, 0, 99, 0, 16};
  EXPECT_EQ(MetricLength(m, Vector{1, 0, 1}, s2), std::sqrt(22.0f));
}

TEST(SmallMatrix, JacobiEigenDecomposition) {
  // Diagonal: no rotation. Unit: 45-degree rotations in every plane. Zero: vanished diagonal.
  Vector w;
  Matrix v;
  int status = -1;
  Matrix diagonal{3, 0, 0, 0, -1, 0, 0, 0, 2};
  Jacobi3x3(diagonal, w, v, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(w, (Vector{3, -1, 2}));
  EXPECT_EQ(v, (Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}));

  Matrix unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
  Jacobi3x3(unit, w, v, status);
  EXPECT_EQ(status, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(w(i), 1.0f);
  EXPECT_NE(v, (Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  Matrix vt, vtv;
  Transpose3x3(v, vt);
  MatMul3(vt, v, vtv);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(vtv(i, j), i == j ? 1.0f : 0.0f, 1e-6f);

  Matrix zero;
  Jacobi3x3(zero, w, v, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(w, Vector{});

  // A general symmetric matrix given by its upper triangle; the lower triangle holds markers.
  const Matrix symmetric{4, 1, 2, 1, 3, 0.5f, 2, 0.5f, 5};
  Matrix a{4, -7, -8, 1, 3, -9, 2, 0.5f, 5};
  Jacobi3x3(a, w, v, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(a(2, 1), -7.0f);
  EXPECT_EQ(a(3, 1), -8.0f);
  EXPECT_EQ(a(3, 2), -9.0f);
  for (int k = 1; k <= 3; ++k) {
    Vector column{v(1, k), v(2, k), v(3, k)};
    Vector image;
    MatVecMul3(symmetric, column, image);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(image(i), w(k) * column(i), 1e-5f);
  }
  EXPECT_NEAR(w(1) + w(2) + w(3), 12.0f, 1e-5f);
}

TEST(SmallMatrix, GeneralProductsAndTheLastForm) {
  // A 2 x 3 and B 3 x 2, both by columns.
  const std::vector<float> a{1, 4, 2, 5, 3, 6};
  const std::vector<float> b{7, 9, 11, 8, 10, 12};
  const std::vector<float> ab{58, 139, 64, 154};
  std::vector<float> c(4);
  MatMulGeneral(a, b, c, 2, 3, 2);
  EXPECT_EQ(c, ab);
  EXPECT_EQ(MatProductStrides.s1, 2);
  EXPECT_EQ(MatProductStrides.s4, 3);

  // The same product through stored transposes: A^T is 3 x 2, B^T is 2 x 3.
  const std::vector<float> at{1, 2, 3, 4, 5, 6};
  const std::vector<float> bt{7, 8, 9, 10, 11, 12};
  MatMulAtB(at, b, c, 2, 3, 2);
  EXPECT_EQ(c, ab);
  MatMulABt(a, bt, c, 2, 3, 2);
  EXPECT_EQ(c, ab);
  std::fill(c.begin(), c.end(), 0.0f);
  MatMulLastForm(a, bt, c, 2, 3, 2);
  EXPECT_EQ(c, ab);
  MatMulAtBt(at, bt, c, 2, 3, 2);
  EXPECT_EQ(c, ab);
  EXPECT_EQ(MatProductStrides.s3, 2);

  std::vector<float> filled(4, 5.0f);
  MatMulGeneral(a, b, filled, 2, 0, 2);
  EXPECT_EQ(filled, std::vector<float>(4, 0.0f));
}

// Rotations by 90 degrees about z and about x, stored by columns.
constexpr std::array<float, 9> kRotZ = {0, 1, 0, -1, 0, 0, 0, 0, 1};
constexpr std::array<float, 9> kRotX = {1, 0, 0, 0, 0, 1, 0, -1, 0};
constexpr std::array<float, 9> kUnit = {1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(VectorHelpers, PlainVectorAlgebra) {
  const std::array<float, 3> a = {1, 2, 3};
  const std::array<float, 3> b = {4, -5, 6};
  float dot = 0;
  DotProduct3(a, b, dot);
  EXPECT_EQ(dot, 12.0f);
  std::array<float, 3> d{};
  VecDiff3(a, b, d);
  EXPECT_EQ(d, (std::array<float, 3>{-3, 7, -3}));

  // A vector and its covariant form in a cell of a = 2, b = 3, c = 4: both end divided by |v|.
  std::array<float, 3> v = {1, 0, 0};
  std::array<float, 3> gv = {4, 0, 0};
  NormalisePair3(v, gv);
  EXPECT_EQ(v, (std::array<float, 3>{0.5f, 0, 0}));
  EXPECT_EQ(gv, (std::array<float, 3>{2, 0, 0}));

  std::array<float, 3> c{};
  std::array<float, 3> m{};
  ScaledCrossProduct(2.0f, kUnit, kRotZ, std::array<float, 3>{1, 0, 0}, std::array<float, 3>{0, 1, 0}, c, m);
  EXPECT_EQ(c, (std::array<float, 3>{0, 0, 0.5f}));
  EXPECT_EQ(m, (std::array<float, 3>{0, 0, 0.5f}));
  struct Axes {
    int i, j, k;
  };
  for (const Axes& x : {Axes{1, 2, 3}, Axes{2, 3, 1}, Axes{3, 1, 2}}) {
    int j = 0;
    int k = 0;
    CyclicAxisIndices(x.i, j, k);
    EXPECT_EQ(j, x.j);
    EXPECT_EQ(k, x.k);
  }
}

TEST(VectorHelpers, NormaliseWithMetric) {
  struct Case {
    const char* what;
    std::array<float, 3> v;
    std::array<float, 9> g;
    std::array<float, 3> out;
  };
  const Case cases[] = {
      {"cell of a = 2", {3, 0, 0}, {4, 0, 0, 0, 9, 0, 0, 0, 16}, {0.5f, 0, 0}},
      {"zero vector", {0, 0, 0}, {4, 0, 0, 0, 9, 0, 0, 0, 16}, {0, 0, 0}},
      {"negative form", {1, 0, 0}, {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}},
      // Both off-diagonal halves are read: 1 + 1 + (3 + (-1)) = 4.
      {"unsymmetric metric", {1, 1, 0}, {1, 3, 0, -1, 1, 0, 0, 0, 1}, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    std::array<float, 3> out = {9, 9, 9};
    NormaliseWithMetric(c.v, c.g, out);
    EXPECT_EQ(out, c.out) << c.what;
  }
}

TEST(VectorHelpers, MatrixProductsKeepTheirOrder) {
  // The first argument is the left factor: Rz Rx and Rx Rz differ.
  std::array<float, 9> zx{};
  std::array<float, 9> xz{};
  MatMul3(kRotZ, kRotX, zx);
  MatMul3(kRotX, kRotZ, xz);
  EXPECT_NE(zx, xz);
  std::array<float, 3> u{};
  MatVecMul3(zx, std::array<float, 3>{0, 1, 0}, u);  // Rx takes y to z, Rz leaves z
  EXPECT_EQ(u, (std::array<float, 3>{0, 0, 1}));

  // A matrix stored by rows instead of columns gives the transposed product.
  std::array<float, 3> by_columns{};
  std::array<float, 3> by_rows{};
  float ox = 0;
  float oy = 0;
  float oz = 0;
  MatTVecMul3(kRotZ, std::array<float, 3>{1, 0, 0}, by_rows);
  MatVecMul3(kRotZ, std::array<float, 3>{1, 0, 0}, by_columns);
  MatTimesVecScalars(1, 0, 0, kRotZ, ox, oy, oz);
  EXPECT_EQ(by_columns, (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(by_rows, (std::array<float, 3>{0, -1, 0}));
  EXPECT_EQ((std::array<float, 3>{ox, oy, oz}), by_columns);

  // A B A^T: the identity as A leaves B alone; as B it gives A A^T.
  std::array<float, 9> b = {1, 2, 3, 2, 5, 6, 3, 6, 9};
  const std::array<float, 9> before = b;
  TransformTensor3(kUnit, b);
  EXPECT_EQ(b, before);
  const std::array<float, 9> a = {1, 2, 0, 0, 1, 0, 0, 0, 3};
  std::array<float, 9> unit = kUnit;
  TransformTensor3(a, unit);
  EXPECT_EQ(unit, (std::array<float, 9>{1, 2, 0, 2, 5, 0, 0, 0, 9}));
}

}  // namespace
}  // namespace ket
