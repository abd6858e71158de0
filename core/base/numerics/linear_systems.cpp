#include "core/base/numerics/linear_systems.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/numerics/numerical_checks.hpp"
#include "core/base/numerics/vector_blocks.hpp"

namespace ket {

namespace {

// Steps of the LU decomposition shared by ludcmp and the LU inverse: implicit row scaling,
// pivot = first largest scaled candidate, exactly zero pivots replaced by 1e-20, outer-product
// update. Returns false (nothing written) when a row is all zero.
bool LuDecompose(Array<double, 2>& a, int n, Array<int>& perm, double& parity) {
  std::vector<double> scale(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    double big = 0.0;
    for (int k = 1; k <= n; ++k) big = std::max(big, std::fabs(a(i, k)));
    if (big == 0.0) return false;
    scale[i] = big;
  }
  for (int i = 1; i <= n; ++i) scale[i] = 1.0 / scale[i];
  for (int j = 1; j <= n; ++j) {
    std::vector<double> candidates;
    for (int i = j; i <= n; ++i) candidates.push_back(scale[i] * std::fabs(a(i, j)));
    const int q = j - 1 + IndexOfFirstMaximum(candidates);
    if (q != j) {
      ExchangeVectors(VectorRef<double>(&a(q, 1), n, a.size(1)), VectorRef<double>(&a(j, 1), n, a.size(1)));
      parity = -parity;
      scale[q] = scale[j];
    }
    perm(j) = q;
    if (a(j, j) == 0.0) a(j, j) = 1.0e-20;
    for (int i = j + 1; i <= n; ++i) a(i, j) = a(i, j) / a(j, j);
    if (j < n) {
      std::vector<double> column, row;
      for (int i = j + 1; i <= n; ++i) column.push_back(a(i, j));
      for (int k = j + 1; k <= n; ++k) row.push_back(a(j, k));
      const Array<double, 2> update = OuterProduct(column, row);
      for (int k = j + 1; k <= n; ++k) {
        for (int i = j + 1; i <= n; ++i) a(i, k) = a(i, k) - update(i - j, k - j);
      }
    }
  }
  return true;
}

// Forward and back substitution on b(1..n) with the LU form and its pivot rows.
template <class Vector>
void LuSubstitute(const Array<double, 2>& a, const Array<int>& perm, int n, Vector&& b) {
  int first = 0;
  for (int i = 1; i <= n; ++i) {
    const int ll = perm(i);
    double s = b(ll);
    b(ll) = b(i);
    if (first != 0) {
      double sum = 0.0;
      for (int k = first; k <= i - 1; ++k) sum = sum + a(i, k) * b(k);
      s = s - sum;
    } else if (s != 0.0) {
      first = i;  // leading zeros of b need no sums
    }
    b(i) = s;
  }
  for (int i = n; i >= 1; --i) {
    double sum = 0.0;
    for (int k = i + 1; k <= n; ++k) sum = sum + a(i, k) * b(k);
    b(i) = (b(i) - sum) / a(i, i);
  }
}

// Cholesky factor of the n x n matrix a: L below the diagonal, its diagonal in diag. Returns
// false at the first negative remainder.
template <class Diagonal>
bool CholeskyFactor(Array<double, 2>& a, int n, Diagonal&& diag) {
  for (int i = 1; i <= n; ++i) {
    double sum = 0.0;
    for (int k = 1; k <= i - 1; ++k) sum = sum + a(i, k) * a(i, k);
    const double s = a(i, i) - sum;
    if (s < 0.0) return false;
    diag(i) = std::sqrt(s);
    for (int j = i + 1; j <= n; ++j) {
      double dot = 0.0;
      for (int k = 1; k <= i - 1; ++k) dot = dot + a(j, k) * a(i, k);
      a(j, i) = (a(i, j) - dot) / diag(i);
    }
  }
  return true;
}

// Solution of L L^T x = b with the factor of CholeskyFactor.
template <class Diagonal, class Rhs, class Solution>
void CholeskySubstitute(const Array<double, 2>& a, int n, Diagonal&& diag, Rhs&& b, Solution&& x) {
  for (int i = 1; i <= n; ++i) {
    double sum = 0.0;
    for (int k = 1; k <= i - 1; ++k) sum = sum + a(i, k) * x(k);
    x(i) = (b(i) - sum) / diag(i);
  }
  for (int i = n; i >= 1; --i) {
    double sum = 0.0;
    for (int k = i + 1; k <= n; ++k) sum = sum + a(k, i) * x(k);
    x(i) = (x(i) - sum) / diag(i);
  }
}

// Gives an output matrix the n x n shape from 1 that the caller may not have set up.
template <class T>
void EnsureSquare(Array<T, 2>& m, int n) {
  if (!m.allocated() || m.size(1) < n || m.size(2) < n || m.lbound(1) != 1 || m.lbound(2) != 1) m.allocate(n, n);
}

}  // namespace

void ludcmp(Array<double, 2>& a, Array<int>& perm, double& parity, int& status) {
  const int n = assert_eq3(static_cast<int>(a.size(1)), static_cast<int>(a.size(2)), static_cast<int>(perm.size()), "ludcmp");
  status = 0;
  parity = 1.0;
  if (!LuDecompose(a, n, perm, parity)) {
    status = -1;
    parity = 1.0;
  }
}

void lubksb(const Array<double, 2>& a, const Array<int>& perm, Array<double>& b) {
  const int n = assert_eq3(static_cast<int>(a.size(1)), static_cast<int>(a.size(2)), static_cast<int>(perm.size()), "lubksb");
  LuSubstitute(a, perm, n, [&b](int i) -> double& { return b(i); });
}

void InvertMatrixLUDouble(const Array<double, 2>& a, Array<double, 2>& ainv, int& status) {
  const int n = static_cast<int>(a.size(2));
  status = 0;
  if (n == 0) return;
  Array<double, 2> work(n, n);
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) work(i, j) = a(i, j);
  }
  Array<int> perm(n);
  double parity = 1.0;
  if (!LuDecompose(work, n, perm, parity)) {
    status = -1;
    return;
  }
  EnsureSquare(ainv, n);
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) ainv(i, j) = i == j ? 1.0 : 0.0;
  }
  for (int j = 1; j <= n; ++j) LuSubstitute(work, perm, n, [&ainv, j](int i) -> double& { return ainv(i, j); });
}

void choldc(Array<double, 2>& a, Array<double>& diag, int& status) {
  const int n = assert_eq3(static_cast<int>(a.size(1)), static_cast<int>(a.size(2)), static_cast<int>(diag.size()), "choldc");
  if (!CholeskyFactor(a, n, [&diag](int i) -> double& { return diag(i); })) status = 1;
}

void cholsl(const Array<double, 2>& a, const Array<double>& diag, const Array<double>& b, Array<double>& x) {
  const int sizes[] = {static_cast<int>(a.size(1)), static_cast<int>(a.size(2)), static_cast<int>(diag.size()),
                       static_cast<int>(b.size()), static_cast<int>(x.size())};
  const int n = assert_eqn(sizes, "cholsl");
  CholeskySubstitute(
      a, n, [&diag](int i) { return diag(i); }, [&b](int i) { return b(i); },
      [&x](int i) -> double& { return x(i); });
}

Array<double, 2> InvertCholeskyFactor(int n, const Array<double, 2>& a, const Array<double>& diag) {
  Array<double, 2> r(n, n);
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) r(i, j) = a(i, j);
  }
  for (int i = 1; i <= n; ++i) {
    r(i, i) = 1.0 / diag(i);
    for (int j = i + 1; j <= n; ++j) {
      double sum = 0.0;
      for (int k = i; k <= j - 1; ++k) sum = sum + r(j, k) * r(k, i);
      r(j, i) = -sum / diag(j);
    }
  }
  for (int j = 2; j <= n; ++j) {
    for (int i = 1; i < j; ++i) r(i, j) = 0.0;
  }
  return r;
}

void SolveLeastSquaresNormal(const Array<double, 2>& a, const Array<double>& y, Array<double>& x, int& status) {
  status = 0;
  const int nobs = static_cast<int>(a.size(1));
  const int m = static_cast<int>(a.size(2));
  std::vector<double> r(static_cast<std::size_t>(m) + 1);
  for (int k = 1; k <= m; ++k) {
    double sum = 0.0;
    for (int j = 1; j <= nobs; ++j) sum = sum + y(j) * a(j, k);
    r[k] = sum;
  }
  Array<double, 2> normal(m, m);
  for (int l = 1; l <= m; ++l) {
    for (int k = 1; k <= m; ++k) {
      double sum = 0.0;
      for (int j = 1; j <= nobs; ++j) sum = sum + a(j, l) * a(j, k);
      normal(k, l) = sum;
    }
  }
  std::vector<double> diag(static_cast<std::size_t>(m) + 1);
  if (!CholeskyFactor(normal, m, [&diag](int i) -> double& { return diag[i]; })) {
    status = 1;
    return;
  }
  if (!x.allocated() || x.size() != m || x.lbound() != 1) x.allocate(m);
  CholeskySubstitute(
      normal, m, [&diag](int i) { return diag[i]; }, [&r](int i) { return r[i]; },
      [&x](int i) -> double& { return x(i); });
}

void InvertMatrixGaussJordan(const Array<float, 2>& a, Array<float, 2>& ainv, int n, int& status) {
  if (n <= 0) {
    status = 0;
    return;
  }
  const int n2 = 2 * n;
  Array<float, 2> w(n, n2);
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) {
      w(i, j) = a(i, j);
      w(i, n + j) = i == j ? 1.0f : 0.0f;
    }
  }
  bool ok = true;
  for (int k = 1; k <= n - 1 && ok; ++k) {
    if (w(k, k) == 0.0f) {
      // Only the next row is tried to mend a zero pivot.
      if (w(k + 1, k) == 0.0f) {
        ok = false;
        break;
      }
      for (int c = 1; c <= n2; ++c) w(k, c) = w(k, c) + w(k + 1, c);
    }
    for (int i = k + 1; i <= n; ++i) {
      const float f = w(i, k) / w(k, k);
      for (int c = k; c <= n2; ++c) w(i, c) = w(i, c) - f * w(k, c);
    }
  }
  for (int k = 1; k <= n && ok; ++k) ok = w(k, k) != 0.0f;
  if (!ok) {
    UnitWriteLine(6, " Matrix is non - invertible");
    EnsureSquare(ainv, n);
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) ainv(i, j) = 0.0f;
    }
    status = -1;
    return;
  }
  for (int k = 1; k <= n; ++k) {
    const float pivot = w(k, k);
    for (int c = k; c <= n2; ++c) w(k, c) = w(k, c) / pivot;
  }
  for (int k = n; k >= 2; --k) {
    for (int i = 1; i <= k - 1; ++i) {
      const float f = w(i, k);
      for (int c = k; c <= n2; ++c) w(i, c) = w(i, c) - f * w(k, c);
    }
  }
  EnsureSquare(ainv, n);
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) ainv(i, j) = w(i, n + j);
  }
  status = 0;
}

}  // namespace ket
