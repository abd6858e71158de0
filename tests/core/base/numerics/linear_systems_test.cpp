#include "core/base/numerics/linear_systems.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"

#include "tests/core/base/array_values.hpp"

namespace ket {
namespace {

// Matrix from rows, as the cases are written.
template <class T>
Array<T, 2> Rows(std::initializer_list<std::initializer_list<T>> rows) {
  const int n = static_cast<int>(rows.size());
  const int m = static_cast<int>(rows.begin()->size());
  Array<T, 2> a(n, m);
  int i = 1;
  for (const auto& row : rows) {
    int j = 1;
    for (T v : row) a(i, j++) = v;
    ++i;
  }
  return a;
}

std::vector<int> Perm(const Array<int>& p) { return std::vector<int>(p.begin(), p.end()); }

TEST(LudcmpTest, IdentityAndExchangeCases) {
  Array<double, 2> a = Rows<double>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  const Array<double, 2> original = a;
  Array<int> perm(3);
  double parity = 0;
  int status = 5;
  ludcmp(a, perm, parity, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(parity, 1.0);
  EXPECT_EQ(Perm(perm), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(std::equal(a.begin(), a.end(), original.begin()));

  Array<double, 2> s = Rows<double>({{0, 1}, {1, 0}});
  Array<int> p2(2);
  ludcmp(s, p2, parity, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(parity, -1.0);
  EXPECT_EQ(p2(1), 2);

  // Equal scaled candidates: the upper row wins, so no exchange at step 1.
  Array<double, 2> t = Rows<double>({{2, 1}, {2, 3}});
  ludcmp(t, p2, parity, status);
  EXPECT_EQ(p2(1), 1);
  EXPECT_EQ(parity, 1.0);
}

TEST(LudcmpTest, SingularMatrixGetsTinyPivotNotAnError) {
  Array<double, 2> a = Rows<double>({{1, 2, 3}, {1, 2, 3}, {4, 5, 6}});
  Array<int> perm(3);
  double parity = 0;
  int status = 5;
  ludcmp(a, perm, parity, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Perm(perm), (std::vector<int>{3, 2, 3}));
  EXPECT_EQ(parity, -1.0);
  EXPECT_EQ(a(3, 3), 1e-20);
}

TEST(LudcmpTest, ZeroRowLeavesEverythingUnchanged) {
  Array<double, 2> a = Rows<double>({{0, 1}, {0, 0}});
  const Array<double, 2> original = a;
  Array<int> perm(2);
  perm(1) = 7;
  perm(2) = 8;
  double parity = 0;
  int status = 0;
  ludcmp(a, perm, parity, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(parity, 1.0);
  EXPECT_EQ(Perm(perm), (std::vector<int>{7, 8}));
  EXPECT_TRUE(std::equal(a.begin(), a.end(), original.begin()));

  Array<double, 2> inv = Rows<double>({{9, 9}, {9, 9}});
  InvertMatrixLUDouble(original, inv, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(inv(1, 1), 9.0);
}

TEST(LubksbTest, SolvesAndInverts) {
  const Array<double, 2> m = Rows<double>({{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}});
  Array<double, 2> a = m;
  Array<int> perm(3);
  double parity = 0;
  int status = 0;
  ludcmp(a, perm, parity, status);
  Array<double> b = ArrayOf<double>({5, -2, 9});  // x = (1, 1, 2)
  lubksb(a, perm, b);
  EXPECT_NEAR(b(1), 1.0, 1e-12);
  EXPECT_NEAR(b(2), 1.0, 1e-12);
  EXPECT_NEAR(b(3), 2.0, 1e-12);
  Array<double> zero = ArrayOf<double>({0, 0, 0});
  lubksb(a, perm, zero);
  EXPECT_EQ(zero(1), 0.0);
  EXPECT_EQ(zero(3), 0.0);

  // The inverse reads only the leading square block of a taller matrix.
  Array<double, 2> tall(4, 3);
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) tall(i, j) = m(i, j);
  }
  tall(4, 1) = 1e9;
  Array<double, 2> inv;
  InvertMatrixLUDouble(tall, inv, status);
  EXPECT_EQ(status, 0);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      double s = 0;
      for (int k = 1; k <= 3; ++k) s += m(i, k) * inv(k, j);
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
    }
  }
  EXPECT_EQ(tall(4, 1), 1e9);
}

TEST(LinearSystemsTest, InconsistentSizesStopTheRun) {
  Array<double, 2> a(3, 3);
  Array<int> perm(2);
  double parity = 0;
  int status = 0;
  EXPECT_THROW(ludcmp(a, perm, parity, status), RunStopped);
  Array<double> diag(3), b(3), x(2);
  EXPECT_THROW(cholsl(a, diag, b, x), RunStopped);
}

TEST(CholeskyTest, StatusSemantics) {
  Array<double, 2> a = Rows<double>({{4}});
  Array<double> diag(1);
  int status = 7;
  choldc(a, diag, status);
  EXPECT_EQ(diag(1), 2.0);
  EXPECT_EQ(status, 7);  // success leaves it as it was
  a(1, 1) = -1;
  choldc(a, diag, status);
  EXPECT_EQ(status, 1);
  a(1, 1) = 0;
  status = 0;
  diag(1) = 9;
  choldc(a, diag, status);
  EXPECT_EQ(diag(1), 0.0);
  EXPECT_EQ(status, 0);
}

TEST(CholeskyTest, SolveAndInverseFactor) {
  const Array<double, 2> m = Rows<double>({{4, 2, 2}, {2, 10, 4}, {2, 4, 6}});
  Array<double, 2> a = m;
  Array<double> diag(3);
  int status = 0;
  choldc(a, diag, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(a(1, 2), 2.0);  // upper triangle keeps its input
  EXPECT_EQ(diag(1), 2.0);
  EXPECT_EQ(a(2, 1), 1.0);
  EXPECT_EQ(diag(2), 3.0);
  Array<double> b = ArrayOf<double>({8, 16, 12}), x(3);  // x = (1, 1, 1)
  cholsl(a, diag, b, x);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(x(i), 1.0, 1e-12);

  const Array<double, 2> r = InvertCholeskyFactor(3, a, diag);
  // L * inverse = I, with L from the lower triangle and diag.
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      double s = 0;
      for (int k = 1; k <= 3; ++k) {
        const double l = k == i ? diag(i) : (k < i ? a(i, k) : 0.0);
        s += l * r(k, j);
      }
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
      if (j > i) {
        EXPECT_EQ(r(i, j), 0.0);
      }
    }
  }
}

TEST(LeastSquaresTest, FitsLineAndReportsFailure) {
  // y = 1 + 2 t at t = 0..3
  Array<double, 2> a = Rows<double>({{1, 0}, {1, 1}, {1, 2}, {1, 3}});
  Array<double> y = ArrayOf<double>({1, 3, 5, 7}), x;
  int status = 5;
  SolveLeastSquaresNormal(a, y, x, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(x(1), 1.0, 1e-12);
  EXPECT_NEAR(x(2), 2.0, 1e-12);

  // Equal columns: the second remainder of the normal matrix (3, 3; 3, 3) rounds to -4.4e-16.
  Array<double, 2> d = Rows<double>({{1, 1}, {1, 1}, {1, 1}});
  Array<double> kept = ArrayOf<double>({42, 43});
  SolveLeastSquaresNormal(d, ArrayOf<double>({1, 2, 3}), kept, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(kept(1), 42.0);
}

TEST(GaussJordanTest, InvertsAndFailsWhereOnlyTheNextRowIsTried) {
  Array<float, 2> a = Rows<float>({{0, 1}, {1, 0}});
  Array<float, 2> inv;
  int status = 5;
  InvertMatrixGaussJordan(a, inv, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::equal(inv.begin(), inv.end(), a.begin()));

  Array<float, 2> b = Rows<float>({{2, 0, 0}, {0, 4, 0}, {1, 0, 1}});
  InvertMatrixGaussJordan(b, inv, 3, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(inv(1, 1), 0.5f);
  EXPECT_EQ(inv(2, 2), 0.25f);
  EXPECT_EQ(inv(3, 1), -0.5f);
  EXPECT_EQ(inv(3, 3), 1.0f);

  const Array<float, 2> p = Rows<float>({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
  Array<float, 2> out = Rows<float>({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
  ::testing::internal::CaptureStdout();
  InvertMatrixGaussJordan(p, out, 3, status);
  UnitFlush(6);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, -1);
  EXPECT_EQ(printed, " Matrix is non - invertible\n");
  for (float v : out) EXPECT_EQ(v, 0.0f);

  InvertMatrixGaussJordan(p, out, 0, status);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace ket
