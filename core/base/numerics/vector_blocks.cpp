#include "core/base/numerics/vector_blocks.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace ket {

namespace {

// Fills entries k+1 .. n in blocks of doubling length: entries k+1 .. 2k are combine(t, v(1 .. k)),
// then t = combine(t, t) and k = 2k.
template <class T, class Combine>
void FillByDoublingBlocks(VectorRef<T> v, int k, int n, T t, Combine combine) {
  while (k < n) {
    for (int j = 1; j <= std::min(k, n - k); ++j) v(k + j) = combine(t, v(j));
    t = combine(t, t);
    k = 2 * k;
  }
}

// Entries up to 8 one step at a time, then blocks starting from t = 8 step.
template <class T>
std::vector<T> Progression(T first, T step, int n) {
  if (n <= 0) return {};
  std::vector<T> store(static_cast<std::size_t>(n));
  VectorRef<T> v(store);
  v(1) = first;
  const int single_steps = n <= 16 ? n : 8;
  for (int k = 2; k <= single_steps; ++k) v(k) = v(k - 1) + step;
  FillByDoublingBlocks(v, single_steps, n, static_cast<T>(step * 8), [](T a, T b) { return a + b; });
  return store;
}

// Up to 15 elements in order; longer vectors through the running sums of the pair sums, which
// give the even positions, and one addition for each odd position.
template <class T>
std::vector<T> RunningSum(std::span<const T> vs, T seed) {
  const int n = static_cast<int>(vs.size());
  if (n == 0) return {};
  std::vector<T> store(static_cast<std::size_t>(n));
  VectorRef<const T> v(vs);
  VectorRef<T> s(store);
  s(1) = seed + v(1);
  if (n <= 15) {
    for (int k = 2; k <= n; ++k) s(k) = s(k - 1) + v(k);
    return store;
  }
  std::vector<T> pairs(static_cast<std::size_t>(n / 2));
  VectorRef<T> p(pairs);
  for (int j = 1; j <= n / 2; ++j) p(j) = v(2 * j - 1) + v(2 * j);
  const std::vector<T> even = RunningSum<T>(pairs, seed);
  for (int j = 1; j <= n / 2; ++j) s(2 * j) = even[static_cast<std::size_t>(j - 1)];
  for (int k = 3; k <= n; k += 2) s(k) = s(k - 1) + v(k);
  return store;
}

template <class T>
void Exchange(VectorRef<T> x, VectorRef<T> y) {
  const long n = std::min(x.size(), y.size());
  for (long i = 1; i <= n; ++i) {
    const T saved = x(i);
    x(i) = y(i);
    y(i) = saved;
  }
}

}  // namespace

std::vector<float> ArithmeticProgression(float first, float step, int n) { return Progression(first, step, n); }
std::vector<double> ArithmeticProgression(double first, double step, int n) { return Progression(first, step, n); }
std::vector<int> ArithmeticProgression(int first, int step, int n) { return Progression(first, step, n); }

std::vector<float> GeometricProgression(float first, float factor, int n) {
  if (n <= 0) return {};
  std::vector<float> store(static_cast<std::size_t>(n));
  VectorRef<float> v(store);
  v(1) = first;
  if (n <= 4) {
    for (int k = 2; k <= n; ++k) v(k) = v(k - 1) * factor;
    return store;
  }
  v(2) = first * factor;
  FillByDoublingBlocks(v, 2, n, factor * factor, [](float a, float b) { return a * b; });
  return store;
}

std::vector<int> CumulativeSum(std::span<const int> v, std::optional<int> seed) {
  return RunningSum<int>(v, seed.value_or(0));
}
std::vector<float> CumulativeSum(std::span<const float> v, std::optional<float> seed) {
  return RunningSum<float>(v, seed.value_or(0.0f));
}

Array<double, 2> OuterProduct(std::span<const double> a, std::span<const double> b) {
  const long n = static_cast<long>(a.size());
  const long m = static_cast<long>(b.size());
  Array<double, 2> r(n, m);
  VectorRef<const double> av(a), bv(b);
  for (long j = 1; j <= m; ++j)
    for (long i = 1; i <= n; ++i) r(i, j) = av(i) * bv(j);
  return r;
}

int IndexOfFirstMinimum(std::span<const float> v) {
  float best = std::numeric_limits<float>::infinity();
  int position = 1;
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (v[k] < best) {
      best = v[k];
      position = static_cast<int>(k) + 1;
    }
  }
  return position;
}

int IndexOfFirstMaximum(std::span<const double> v) {
  double best = -std::numeric_limits<double>::infinity();
  int position = 1;
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (v[k] > best) {
      best = v[k];
      position = static_cast<int>(k) + 1;
    }
  }
  return position;
}

void ExchangeScalars(int& x, int& y) { std::swap(x, y); }
void ExchangeScalars(float& x, float& y) { std::swap(x, y); }

void ExchangeVectors(VectorRef<double> x, VectorRef<double> y) { Exchange(x, y); }
void ExchangeVectors(VectorRef<float> x, VectorRef<float> y) { Exchange(x, y); }
void ExchangeVectors(VectorRef<int> x, VectorRef<int> y) { Exchange(x, y); }

}  // namespace ket
