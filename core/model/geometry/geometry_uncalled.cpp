#include "core/model/geometry/geometry_uncalled.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/numerics/small_matrix.hpp"
#include "core/base/services/run_values.hpp"
#include "core/model/geometry/geometry_job_data.hpp"

namespace ket {
namespace {

// a . G b.
float BilinearForm(std::span<const float, 3> a, std::span<const float, 9> g, std::span<const float, 3> b) {
  std::array<float, 3> gb{};
  MatVecMul3(g, b, gb);
  float product = 0.0f;
  DotProduct3(a, gb, product);
  return product;
}

// The angle (radians) with the lengths through ga and gb and the product through gb, and its
// perturbation e.s.d., both turned into degrees.
void PerturbedAngle(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> ga,
                    std::span<const float, 9> gb, float& angle, float& esd) {
  const std::array<float*, 6> inputs = {&a[0], &b[0], &a[1], &b[1], &a[2], &b[2]};
  const std::array<float, 6> esds = {a[4], b[4], a[5], b[5], a[6], b[6]};
  const std::span<const float, 3> va = std::span<float, 7>(a).first<3>();
  const std::span<const float, 3> vb = std::span<float, 7>(b).first<3>();
  auto compute = [&](std::span<float> q) {
    const float c = BilinearForm(va, gb, vb) / (std::sqrt(QuadraticForm3(va, ga)) * std::sqrt(QuadraticForm3(vb, gb)));
    q[0] = std::acos(std::clamp(c, -1.0f, 1.0f));
    return true;
  };
  std::array<float, 1> reference{};
  std::array<float, 1> spread{};
  EstimateByPerturbation(inputs, esds, compute, reference, spread);
  angle = reference[0] * kGeometryDegreesPerRadian;
  esd = spread[0] * kGeometryDegreesPerRadian;
}

}  // namespace

void AngleWithMonteCarloEsd(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> g, float& angle,
                            float& esd) {
  PerturbedAngle(a, b, g, g, angle, esd);
}

void AngleWithMonteCarloEsdTwoMetrics(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> g1,
                                      std::span<const float, 9> g2, float& angle, float& esd) {
  PerturbedAngle(a, b, g1, g2, angle, esd);
}

void AngleWithMonteCarloEsdScaled(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> g,
                                  float& angle, float& esd) {
  for (std::size_t i = 4; i < 7; ++i) {
    a[i] *= GeometryRandomState.Perturbation;
    b[i] *= GeometryRandomState.Perturbation;
  }
  PerturbedAngle(a, b, g, g, angle, esd);
}

void AdvanceRandomState() { DrawGeometrySign(); }

}  // namespace ket
