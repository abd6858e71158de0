#include "core/base/numerics/small_matrix_uncalled.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/numerics/small_matrix.hpp"

namespace ket {
namespace {

// x - 1 below 0, x + 1 from the top of the middle range on; the top counts as middle when
// top_included.
float ShiftOutOfCell(float x, bool top_included) {
  if (x < 0.0f) return x - 1.0f;
  if (x < 1.0f || (top_included && x == 1.0f)) return x;
  return x + 1.0f;
}

}  // namespace

void VecSum3(std::span<const float, 3> a, std::span<const float, 3> b, std::span<float, 3> out) {
  for (std::size_t i = 0; i < 3; ++i) out[i] = a[i] + b[i];
}

void ProductOfThree3(std::span<const float, 9> a, std::span<const float, 9> b, std::span<const float, 9> c,
                     std::span<float, 9> out) {
  std::array<float, 9> ba{};
  MatMul3(b, a, ba);
  MatMul3(c, ba, out);
}

void TransposeInt3(std::span<const int, 9> a, std::span<int, 9> out) {
  std::array<int, 9> t{};
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t i = 0; i < 3; ++i) t[j + 3 * i] = a[i + 3 * j];
  }
  std::copy(t.begin(), t.end(), out.begin());
}

void QuadraticFormRatio(std::span<const float, 9> a, std::span<const float, 9> b, std::span<const float, 3> v,
                        float& out) {
  out = QuadraticForm3(v, b) / QuadraticForm3(v, a);
}

void NormaliseAxisAndProject(std::span<float, 3> u, std::span<const float, 3> p, std::span<const float, 9> g,
                             std::span<float, 4> w) {
  const float length = std::sqrt(QuadraticForm3(u, g));
  for (float& x : u) x /= length;
  std::array<float, 3> gu{};
  MatVecMul3(g, u, gu);
  float along = 0.0f;
  DotProduct3(p, gu, along);
  for (std::size_t i = 0; i < 3; ++i) w[i] = gu[i];
  w[3] = along;
}

void DistanceFromAxis(std::span<const float, 3> u, std::span<const float, 3> p, std::span<const float, 9> g,
                      float& out) {
  std::array<float, 3> gu{};
  MatVecMul3(g, u, gu);
  float along = 0.0f;
  DotProduct3(p, gu, along);
  out = std::sqrt(std::fabs(QuadraticForm3(p, g) - along * along));
}

void ApplyOperatorToVectorOrTensor(std::span<const float, 9> r, std::span<const float, 3> t,
                                   std::span<const float> x, std::span<float> out, int mode) {
  if (mode == 2) {
    std::array<float, 9> xr{};
    const std::span<const float, 9> tensor = x.first<9>();
    MatMul3(tensor, r, xr);
    MatMul3(xr, tensor, out.first<9>());
    return;
  }
  MatTVecMul3(r, x.first<3>(), out.first<3>());
  for (std::size_t i = 0; i < 3; ++i) out[i] += t[i];
}

void DecodeSymmetryCodes(float p, float q, std::span<int, 6> out) {
  const float ap = std::fabs(p);
  out[0] = static_cast<int>(ap / 1000.0f);
  const int middle = static_cast<int>((ap - 1000.0f * static_cast<float>(out[0])) / 10.0f);
  out[1] = p < 0.0f ? -middle : middle;
  out[2] = static_cast<int>(ap - 1000.0f * static_cast<float>(out[0]) - 10.0f * static_cast<float>(std::abs(out[1])));
  out[3] = static_cast<int>(q / 10000.0f);
  out[4] = static_cast<int>((q - 10000.0f * static_cast<float>(out[3])) / 100.0f);
  out[5] = static_cast<int>(q - 10000.0f * static_cast<float>(out[3]) - 100.0f * static_cast<float>(out[4]));
}

void TranslationRangeForBox(std::span<const float, 3> c, std::span<const float, 3> r, std::span<int, 3> hi,
                            std::span<int, 3> lo) {
  for (std::size_t i = 0; i < 3; ++i) {
    hi[i] = std::max(static_cast<int>(ShiftOutOfCell(c[i] + r[i], false)) + 1, 0);
    lo[i] = std::min(static_cast<int>(ShiftOutOfCell(c[i] - r[i], true)) - 1, 0);
  }
}

}  // namespace ket
