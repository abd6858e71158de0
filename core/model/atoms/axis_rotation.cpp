#include "core/model/atoms/axis_rotation.hpp"

#include "core/base/numerics/small_matrix.hpp"

namespace ket {

namespace {

template <class List>
void MultiplyAll(List& points, const Matrix33& m) {
  for (auto& p : points) MatVecMul3(std::span<const float, 9>(m.data(), 9), PositionOf(p), PositionOf(p));
}

template <class List>
void RotateList(List& points, Position axisPoint, Position direction, float angle, bool cartesian) {
  const Matrix33 r = AxisAngleRotationMatrix(direction[0], direction[1], direction[2], angle);
  if (!cartesian) MultiplyAll(points, SharedMatrixB);
  for (auto& item : points) {
    std::span<float, 3> p = PositionOf(item);
    const float d[3] = {p[0] - axisPoint[0], p[1] - axisPoint[1], p[2] - axisPoint[2]};
    MatVecMul3(std::span<const float, 9>(r.data(), 9), d, p);
    for (int i = 0; i < 3; ++i) p[static_cast<std::size_t>(i)] += axisPoint[static_cast<std::size_t>(i)];
  }
  if (!cartesian) MultiplyAll(points, SharedMatrixA);
}

}  // namespace

void RotateAboutAxis(AtomArray& points, Position axisPoint, Position direction, float angle,
                     std::optional<bool> cartesian) {
  RotateList(points, axisPoint, direction, angle, cartesian.value_or(false));
}

void RotateAboutAxis(PointList& points, Position axisPoint, Position direction, float angle,
                     std::optional<bool> cartesian) {
  RotateList(points, axisPoint, direction, angle, cartesian.value_or(false));
}

}  // namespace ket
