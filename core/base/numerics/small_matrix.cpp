#include "core/base/io/io_units.hpp"
#include "core/base/numerics/small_matrix.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"

namespace ket {

MAT_PRODUCT_STRIDES_TYPE MatProductStrides;

namespace {

using Matrix = FixedArray<float, 3, 3>;
using Vector = FixedArray<float, 3>;
using IntMatrix = FixedArray<int, 3, 3>;

template <class A, class T, std::size_t N>
A FromSpan(std::span<const T, N> values) {
  A array;
  std::copy(values.begin(), values.end(), array.begin());
  return array;
}
template <class A, class T, std::size_t N>
void ToSpan(const A& array, std::span<T, N> values) {
  std::copy(array.begin(), array.end(), values.begin());
}

// Cofactors C(i, j) = (-1)^(i+j) minor(i, j), each minor the difference of two products.
template <class T>
FixedArray<T, 3, 3> Cofactors(const FixedArray<T, 3, 3>& a) {
  FixedArray<T, 3, 3> c;
  for (int j = 1; j <= 3; ++j) {
    const int c1 = j == 1 ? 2 : 1;
    const int c2 = j == 3 ? 2 : 3;
    for (int i = 1; i <= 3; ++i) {
      const int r1 = i == 1 ? 2 : 1;
      const int r2 = i == 3 ? 2 : 3;
      // The sign goes into the order of the difference, so that an equal pair gives +0.
      c(i, j) = (i + j) % 2 == 0 ? a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1)
                                 : a(r1, c2) * a(r2, c1) - a(r1, c1) * a(r2, c2);
    }
  }
  return c;
}

// A singular matrix is shown with its cofactors: three rows of A, then three rows of C.
template <class T>
void PrintSingular(const FixedArray<T, 3, 3>& a, const FixedArray<T, 3, 3>& c, std::string_view format) {
  for (const FixedArray<T, 3, 3>* m : {&a, &c}) {
    for (int i = 1; i <= 3; ++i) WriteFormatted(kStandardOutput, format, {(*m)(i, 1), (*m)(i, 2), (*m)(i, 3)});
  }
}

template <class T>
T Determinant(const FixedArray<T, 3, 3>& a, const FixedArray<T, 3, 3>& c) {
  return a(1, 1) * c(1, 1) + a(1, 2) * c(1, 2) + a(1, 3) * c(1, 3);
}

// Sum of the squared diagonal, the 4-byte squares added in double precision.
double DiagonalSquares(const Matrix& a) {
  double sum = 0.0;
  for (int i = 1; i <= 3; ++i) sum += static_cast<double>(a(i, i) * a(i, i));
  return sum;
}

// General product C(i, j) = sum over l of A[(i-1) s2 + (l-1) s1] B[(j-1) s4 + (l-1) s3] with the
// strides of MatProductStrides, offsets counted from 0.
void StridedProduct(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r) {
  if (p <= 0 || r <= 0) return;
  const long s1 = MatProductStrides.s1, s2 = MatProductStrides.s2;
  const long s3 = MatProductStrides.s3, s4 = MatProductStrides.s4;
  for (long j = 1; j <= r; ++j) {
    for (long i = 1; i <= p; ++i) {
      float sum = 0.0f;
      for (long l = 1; l <= q; ++l) {
        sum += a[static_cast<std::size_t>((i - 1) * s2 + (l - 1) * s1)] *
               b[static_cast<std::size_t>((j - 1) * s4 + (l - 1) * s3)];
      }
      c[static_cast<std::size_t>((i - 1) + (j - 1) * p)] = sum;
    }
  }
}

void StridedProduct(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r,
                    MAT_PRODUCT_STRIDES_TYPE strides) {
  MatProductStrides = strides;
  StridedProduct(a, b, c, p, q, r);
}

}  // namespace

void MatVecMul3(const Matrix& m, const Vector& v, Vector& u) {
  Vector result;
  for (int i = 1; i <= 3; ++i) result(i) = 0.0f + m(i, 1) * v(1) + m(i, 2) * v(2) + m(i, 3) * v(3);
  u = result;
}
void MatVecMul3(std::span<const float, 9> m, std::span<const float, 3> v, std::span<float, 3> u) {
  Vector result;
  MatVecMul3(FromSpan<Matrix>(m), FromSpan<Vector>(v), result);
  ToSpan(result, u);
}

// The same sums as MatVecMul3 on the transpose, so the two agree bit for bit.
void MatTVecMul3(const Matrix& m, const Vector& v, Vector& u) {
  Matrix t;
  Transpose3x3(m, t);
  MatVecMul3(t, v, u);
}
void MatTVecMul3(std::span<const float, 9> m, std::span<const float, 3> v, std::span<float, 3> u) {
  Vector result;
  MatTVecMul3(FromSpan<Matrix>(m), FromSpan<Vector>(v), result);
  ToSpan(result, u);
}

void MatMul3(const Matrix& a, const Matrix& b, Matrix& c) {
  Matrix result;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) result(i, j) = 0.0f + a(i, 1) * b(1, j) + a(i, 2) * b(2, j) + a(i, 3) * b(3, j);
  c = result;
}
void MatMul3(std::span<const float, 9> a, std::span<const float, 9> b, std::span<float, 9> c) {
  Matrix result;
  MatMul3(FromSpan<Matrix>(a), FromSpan<Matrix>(b), result);
  ToSpan(result, c);
}

void Transpose3x3(const Matrix& m, Matrix& t) {
  Matrix result;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) result(i, j) = m(j, i);
  t = result;
}
void Transpose3x3(std::span<const float, 9> m, std::span<float, 9> t) {
  Matrix result;
  Transpose3x3(FromSpan<Matrix>(m), result);
  ToSpan(result, t);
}

void Invert3x3(const Matrix& a, float& det, Matrix& b) {
  const Matrix c = Cofactors(a);
  det = Determinant(a, c);
  if (det == 0.0f) PrintSingular(a, c, "(5x,3f8.3)");
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) b(i, j) = c(j, i) / det;
}
void Invert3x3(std::span<const float, 9> a, float& det, std::span<float, 9> b) {
  Matrix result;
  Invert3x3(FromSpan<Matrix>(a), det, result);
  ToSpan(result, b);
}

void InvertInt3x3(const IntMatrix& a, int& det, IntMatrix& b) {
  const IntMatrix c = Cofactors(a);
  det = Determinant(a, c);
  if (det == 0) {
    PrintSingular(a, c, "(5x,3i8)");
    b.fill(0);
    return;
  }
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) b(i, j) = c(j, i) / det;
}
void InvertInt3x3(std::span<const int, 9> a, int& det, std::span<int, 9> b) {
  IntMatrix result;
  InvertInt3x3(FromSpan<IntMatrix>(a), det, result);
  ToSpan(result, b);
}

float MetricLength(const Matrix& g, const Vector& v, float& s2) {
  s2 = g(1, 1) * v(1) * v(1) + g(2, 2) * v(2) * v(2) + g(3, 3) * v(3) * v(3) + g(2, 1) * v(1) * v(2) * 2.0f +
       g(3, 1) * v(1) * v(3) * 2.0f + g(3, 2) * v(2) * v(3) * 2.0f;
  return std::sqrt(s2);
}
float MetricLength(std::span<const float, 9> g, std::span<const float, 3> v, float& s2) {
  return MetricLength(FromSpan<Matrix>(g), FromSpan<Vector>(v), s2);
}

void DotProduct3(std::span<const float, 3> a, std::span<const float, 3> b, float& out) {
  out = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void VecDiff3(std::span<const float, 3> a, std::span<const float, 3> b, std::span<float, 3> out) {
  for (std::size_t i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

void NormalisePair3(std::span<float, 3> a, std::span<float, 3> b) {
  float ab = 0.0f;
  DotProduct3(a, b, ab);
  const float s = std::sqrt(ab);
  for (std::size_t i = 0; i < 3; ++i) {
    a[i] /= s;
    b[i] /= s;
  }
}

float QuadraticForm3(std::span<const float, 3> v, std::span<const float, 9> g) {
  float s = 0.0f;
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t i = 0; i < 3; ++i) s += v[i] * g[i + 3 * j] * v[j];
  }
  return s;
}

void NormaliseWithMetric(std::span<const float, 3> v, std::span<const float, 9> g, std::span<float, 3> out) {
  const float s = QuadraticForm3(v, g);
  const float length = s > 0.0f ? std::sqrt(s) : 0.0f;
  for (std::size_t i = 0; i < 3; ++i) out[i] = length > 0.0f ? v[i] / length : 0.0f;
}

void MatTimesVecScalars(float x, float y, float z, std::span<const float, 9> m, float& ox, float& oy, float& oz) {
  const std::array<float, 3> v = {x, y, z};
  std::array<float, 3> u{};
  MatVecMul3(m, v, u);
  ox = u[0];
  oy = u[1];
  oz = u[2];
}

void TransformTensor3(std::span<const float, 9> a, std::span<float, 9> b) {
  std::array<float, 9> ab{};
  std::array<float, 9> at{};
  MatMul3(a, b, ab);
  Transpose3x3(a, at);
  MatMul3(ab, at, b);
}

void ScaledCrossProduct(float s, std::span<const float, 9> /*unused*/, std::span<const float, 9> m,
                        std::span<const float, 3> a, std::span<const float, 3> b, std::span<float, 3> c,
                        std::span<float, 3> d) {
  c[0] = (a[1] * b[2] - a[2] * b[1]) / s;
  c[1] = (a[2] * b[0] - a[0] * b[2]) / s;
  c[2] = (a[0] * b[1] - a[1] * b[0]) / s;
  MatVecMul3(m, c, d);
}

void CyclicAxisIndices(int i, int& j, int& k) {
  j = i % 3 + 1;
  k = (i + 1) % 3 + 1;
}

void Jacobi3x3(Matrix& a, Vector& w, Matrix& v, int& status) {
  constexpr int kMaxSweeps = 50;
  const double zero_limit = 1e-11f;
  const double vanished = 1e-7f;
  const float converged = 1e-10f;
  constexpr double kHalfRoot2 = 0.7071067811865475;
  // The symmetric matrix as held in the upper triangle.
  auto upper = [&a](int i, int j) -> float& { return i <= j ? a(i, j) : a(j, i); };
  constexpr int kPairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};

  v = Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
  double s_old = DiagonalSquares(a);
  for (int sweep = 1; sweep <= kMaxSweeps; ++sweep) {
    for (const auto& pair : kPairs) {
      const int p = pair[0];
      const int q = pair[1];
      const int r = 6 - p - q;
      const double d = static_cast<double>(a(p, p)) - static_cast<double>(a(q, q));
      double c = kHalfRoot2;
      double s = kHalfRoot2;
      bool rotate = true;
      if (std::fabs(d) > zero_limit) {
        if (std::fabs(static_cast<double>(a(p, q))) <= zero_limit) {
          rotate = false;
        } else {
          const double t = 2.0 * a(p, q) * std::fabs(d) / d;
          const double g = std::sqrt(t * t + d * d);
          c = std::sqrt((std::fabs(d) / g + 1.0) * 0.5);
          s = t / (2.0 * c * g);
        }
      }
      if (rotate) {
        // A <- R A R and V <- V R with the reflection R (R(p,p) = c, R(p,q) = R(q,p) = s,
        // R(q,q) = -c), which zeroes A(p,q).
        const double app = a(p, p), aqq = a(q, q), apq = a(p, q);
        const double apr = upper(p, r), aqr = upper(q, r);
        a(p, p) = static_cast<float>(c * c * app + 2.0 * c * s * apq + s * s * aqq);
        a(q, q) = static_cast<float>(s * s * app - 2.0 * c * s * apq + c * c * aqq);
        upper(p, r) = static_cast<float>(c * apr + s * aqr);
        upper(q, r) = static_cast<float>(s * apr - c * aqr);
        for (int k = 1; k <= 3; ++k) {
          const double vkp = v(k, p), vkq = v(k, q);
          v(k, p) = static_cast<float>(c * vkp + s * vkq);
          v(k, q) = static_cast<float>(s * vkp - c * vkq);
        }
      }
      a(p, q) = 0.0f;
    }
    for (int i = 1; i <= 3; ++i) w(i) = a(i, i);
    const double s_new = DiagonalSquares(a);
    if (std::fabs(s_new) <= vanished) {
      status = 0;
      return;
    }
    if (static_cast<float>(1.0 - s_old / s_new) < converged) {
      status = 1;
      return;
    }
    s_old = s_new;
  }
  status = 0;
}
void Jacobi3x3(std::span<float, 9> a, std::span<float, 3> w, std::span<float, 9> v, int& status) {
  Matrix am = FromSpan<Matrix>(std::span<const float, 9>(a));
  Vector wm;
  Matrix vm;
  Jacobi3x3(am, wm, vm, status);
  ToSpan(am, a);
  ToSpan(wm, w);
  ToSpan(vm, v);
}

void MatMulGeneral(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r) {
  StridedProduct(a, b, c, p, q, r, {p, 1, 1, q});
}
void MatMulABt(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r) {
  StridedProduct(a, b, c, p, q, r, {p, 1, r, 1});
}
void MatMulAtB(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r) {
  StridedProduct(a, b, c, p, q, r, {1, q, 1, q});
}
void MatMulAtBt(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r) {
  StridedProduct(a, b, c, p, q, r, {1, q, r, 1});
}
void MatMulLastForm(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r) {
  StridedProduct(a, b, c, p, q, r);
}

namespace {
const StartValue kStartValues[] = {MatProductStrides};
}  // namespace

void ResetMatProductStrides() { RestoreStartValues(kStartValues); }

}  // namespace ket
