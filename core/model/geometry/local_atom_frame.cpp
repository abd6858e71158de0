#include "core/model/geometry/local_atom_frame.hpp"

#include "core/base/numerics/small_matrix.hpp"
#include "core/crystal/cell_metric.hpp"

namespace ket {

FixedArray<float, 3, 3> LocalFrameAxes;

namespace {

std::span<const float, 9> Nine(const FixedArray<float, 3, 3>& m) { return std::span<const float, 9>(m.data(), 9); }

// The vector product a x b of two fractional vectors, in fractional components and normalised
// under G when asked: the plain component product times V gives the reciprocal components, G*
// brings them back to the direct axes.
FixedArray<float, 3> MetricCross(const FixedArray<float, 3>& a, const FixedArray<float, 3>& b, bool normalise) {
  FixedArray<float, 3> w;
  const float v = CellMetric.Volume;
  w(1) = (a(2) * b(3) - a(3) * b(2)) * v;
  w(2) = (a(3) * b(1) - a(1) * b(3)) * v;
  w(3) = (a(1) * b(2) - a(2) * b(1)) * v;
  FixedArray<float, 3> out;
  MatVecMul3(CellMetric.ReciprocalMetric, w, out);
  if (normalise) {
    FixedArray<float, 3> unit;
    NormaliseWithMetric(std::span<const float, 3>(out.data(), 3), Nine(CellMetric.DirectMetric),
                        std::span<float, 3>(unit.data(), 3));
    return unit;
  }
  return out;
}

}  // namespace

void ToLocalAtomFrame(int n, const Array<float, 2>& xyz_in, Array<float, 2>& xyz_out, int io, int ip, int iq) {
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) xyz_out(k, i) = xyz_in(k, i) - xyz_in(k, io);
  FixedArray<float, 3> u, v, e1;
  for (int k = 1; k <= 3; ++k) {
    u(k) = xyz_out(k, ip);
    v(k) = xyz_out(k, iq);
  }
  NormaliseWithMetric(std::span<const float, 3>(u.data(), 3), Nine(CellMetric.DirectMetric),
                      std::span<float, 3>(e1.data(), 3));
  // Atoms whose arms make an angle below about 0.01 degree span no frame.
  constexpr float kLeastSine = 2e-4f;
  const FixedArray<float, 3> normal = MetricCross(u, v, false);
  const auto g = Nine(CellMetric.DirectMetric);
  const float uu = QuadraticForm3(std::span<const float, 3>(u.data(), 3), g);
  const float vv = QuadraticForm3(std::span<const float, 3>(v.data(), 3), g);
  const float nn = QuadraticForm3(std::span<const float, 3>(normal.data(), 3), g);
  if (!(uu > 0.0f && vv > 0.0f) || nn <= kLeastSine * kLeastSine * uu * vv) {
    LocalFrameAxes = FixedArray<float, 3, 3>{};
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= 3; ++k) xyz_out(k, i) = 0.0f;
    return;
  }
  const FixedArray<float, 3> e3 = MetricCross(u, v, true);
  const FixedArray<float, 3> e2 = MetricCross(e3, e1, false);
  FixedArray<float, 3, 3> m;  // rows e1, e2, e3
  for (int k = 1; k <= 3; ++k) {
    m(1, k) = e1(k);
    m(2, k) = e2(k);
    m(3, k) = e3(k);
  }
  Transpose3x3(m, LocalFrameAxes);
  FixedArray<float, 3, 3> inverse, t;
  float det = 0.0f;
  Invert3x3(m, det, inverse);
  Transpose3x3(inverse, t);
  for (int i = 1; i <= n; ++i) {
    FixedArray<float, 3> offset, local;
    for (int k = 1; k <= 3; ++k) offset(k) = xyz_out(k, i);
    MatVecMul3(t, offset, local);
    for (int k = 1; k <= 3; ++k) xyz_out(k, i) = local(k);
  }
}

void ResetLocalAtomFrame() { LocalFrameAxes = FixedArray<float, 3, 3>{}; }

}  // namespace ket
