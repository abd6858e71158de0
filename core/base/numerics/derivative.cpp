#include "core/base/numerics/derivative.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/base/arrays.hpp"
#include "core/base/numerics/numerical_checks.hpp"
#include "core/base/numerics/vector_blocks.hpp"

namespace ket {

namespace {

// Central difference with step s; func is called at x + s first, then at x - s.
float CentralDifference(const std::function<float(float)>& func, float x, float s) {
  const float upper = func(x + s);
  const float lower = func(x - s);
  return (upper - lower) / (s + s);
}

}  // namespace

float dfridr(const std::function<float(float)>& func, float x, float h, float& err) {
  constexpr int kTable = 10;
  constexpr float kStepDivisor = 1.4f;
  const float factor_base = kStepDivisor * kStepDivisor;  // ratio of the squared steps
  constexpr float kSafe = 2.0f;

  assert1(h != 0.0f, "dfridr arg");
  FixedArray<float, kTable, kTable> table;
  float s = h;
  table(1, 1) = CentralDifference(func, x, s);
  err = std::numeric_limits<float>::max();
  float result = 0.0f;
  const std::vector<float> factor_store = GeometricProgression(factor_base, factor_base, kTable - 1);
  VectorRef<const float> factor(factor_store);
  std::array<float, kTable - 1> estimates{};
  for (int i = 2; i <= kTable; ++i) {
    s = s / kStepDivisor;
    table(1, i) = CentralDifference(func, x, s);
    // Richardson extrapolation to ever higher orders.
    for (int j = 2; j <= i; ++j) {
      table(j, i) = (table(j - 1, i) * factor(j - 1) - table(j - 1, i - 1)) / (factor(j - 1) - 1.0f);
    }
    VectorRef<float> e(estimates);
    for (int j = 1; j <= i - 1; ++j) {
      e(j) = std::fmax(std::fabs(table(j + 1, i) - table(j, i)), std::fabs(table(j + 1, i) - table(j, i - 1)));
    }
    const int m = IndexOfFirstMinimum(std::span<const float>(estimates.data(), static_cast<std::size_t>(i - 1)));
    if (e(m) <= err) {
      err = e(m);
      result = table(m + 1, i);
    }
    // Higher orders have started to lose more than they gain.
    if (std::fabs(table(i, i) - table(i - 1, i - 1)) >= kSafe * err) return result;
  }
  return result;
}

}  // namespace ket
