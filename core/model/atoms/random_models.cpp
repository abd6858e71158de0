#include "core/model/atoms/random_models.hpp"

#include "core/base/numerics/small_matrix.hpp"
#include "core/model/geometry.hpp"

namespace ket {

int IncludeHydrogens = 0;

namespace {

template <class List>
void RotateAboutCentroid(List& points, std::span<const float, 3> parameters) {
  if (points.empty()) return;
  const auto times = [](const Matrix33& m, std::span<float, 3> p) {
    MatVecMul3(std::span<const float, 9>(m.data(), 9), p, p);
  };
  for (auto& item : points) times(SharedMatrixB, PositionOf(item));
  const Vec3 c = PointCentroid(points);
  const Matrix33 r = UniformRotationMatrix(parameters[0], parameters[1], parameters[2]);
  for (auto& item : points) {
    std::span<float, 3> p = PositionOf(item);
    for (std::size_t i = 0; i < 3; ++i) p[i] -= c[i];
    times(r, p);
    for (std::size_t i = 0; i < 3; ++i) p[i] += c[i];
    times(SharedMatrixA, p);
  }
}

}  // namespace

void RotatePointsAboutCentroid(AtomArray& points, std::span<const float, 3> parameters) {
  RotateAboutCentroid(points, parameters);
}

void RotatePointsAboutCentroid(PointList& points, std::span<const float, 3> parameters) {
  RotateAboutCentroid(points, parameters);
}

void ResetRandomModels() { IncludeHydrogens = 0; }

}  // namespace ket
