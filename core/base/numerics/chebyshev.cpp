#include "core/base/numerics/chebyshev.hpp"

#include <cmath>
#include <vector>

#include "core/base/numerics/vector_blocks.hpp"

namespace ket {

Array<float> ChebyshevFit(float a, float b, int n, const ChebyshevFunction& f) {
  const double half = 0.5 * (static_cast<double>(b) - static_cast<double>(a));
  const double mid = 0.5 * (static_cast<double>(b) + static_cast<double>(a));
  constexpr double kPi = 3.141592653589793;
  // theta(k) = (k - 0.5) pi / n, the progression 0.5, 1.5, ... times pi, then over n.
  const auto halves = ArithmeticProgression(0.5, 1.0, n);
  std::vector<double> theta(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) theta[k - 1] = halves[k - 1] * kPi / n;
  Array<float> nodes(n);
  for (int k = 1; k <= n; ++k) nodes(k) = static_cast<float>(std::cos(theta[k - 1]) * half + mid);
  const Array<float> values = f(nodes);
  // c(j) = 2/n sum_k cos((j-1) theta(k)) f(k), the angles from the outer product of 0, 1, 2, ...
  // with theta.
  const auto angles = OuterProduct(ArithmeticProgression(0.0, 1.0, n), theta);
  Array<float> c(n);
  for (int j = 1; j <= n; ++j) {
    double sum = 0.0;
    for (int k = 1; k <= n; ++k) sum = sum + std::cos(angles(j, k)) * static_cast<double>(values(k));
    c(j) = static_cast<float>(sum * 2.0 / n);
  }
  return c;
}

float ChebyshevEvaluate(float a, float b, const Array<float>& c, float x) {
  if (c.size() == 0) return 0.0f;  // an empty series sums to nothing
  const float y = (2.0f * x - a - b) / (b - a);
  const float y2 = 2.0f * y;
  float u = 0.0f;
  float v = 0.0f;
  for (long j = c.size(); j >= 2; --j) {
    const float previous = u;
    u = y2 * u - v + c(j);
    v = previous;
  }
  return y * u - v + 0.5f * c(1);
}

Array<float> ChebyshevDerivative(float a, float b, const Array<float>& c) {
  const int n = static_cast<int>(c.size());
  std::vector<float> t(static_cast<std::size_t>(n) + 1, 0.0f);
  for (int j = 1; j <= n - 1; ++j) t[j] = static_cast<float>(j * 2) * c(j + 1);
  // e(j) = t(j) + t(j+2) + ...: running sums from the top along each parity class.
  Array<float> e(n);
  for (int top = n; top >= n - 1 && top >= 1; --top) {
    std::vector<float> descending;
    for (int j = top; j >= 1; j -= 2) descending.push_back(t[j]);
    const auto sums = CumulativeSum(descending, 0.0f);
    int i = 0;
    for (int j = top; j >= 1; j -= 2) e(j) = sums[i++];
  }
  const float scale = 2.0f / (b - a);
  for (int j = 1; j <= n; ++j) e(j) = e(j) * scale;
  return e;
}

}  // namespace ket
