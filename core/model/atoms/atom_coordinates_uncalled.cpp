#include "core/model/atoms/atom_coordinates_uncalled.hpp"

namespace ket {

namespace {

bool CentroidOutside(const Vec3& c) {
  for (float ci : c) {
    if (ci < 0.0f || ci >= 1.0f) return true;
  }
  return false;
}

bool PointOutside(std::span<const float, 3> p) {
  const float upper = 1.0f + kCellEdgeTolerance;
  for (float x : p) {
    if (x < -kCellEdgeTolerance || x >= upper) return true;
  }
  return false;
}

template <class List>
bool AllOutside(const List& list) {
  for (const auto& element : list) {
    if (!PointOutside(PositionOf(element))) return false;
  }
  return true;
}

}  // namespace

AtomArray SymOpImagesOfAtoms(int k, const AtomArray& atoms) {
  AtomArray images;
  ResizeAtomArray(images, AtomCount(atoms));
  for (int i = 1; i <= AtomCount(atoms); ++i) {
    const Vec3 p = SymOpImageOfPoint(k, atoms(i).xyz);
    for (std::size_t c = 0; c < 3; ++c) images(i).xyz[c] = p[c];
  }
  return images;
}

bool CentroidOutsideCell(const AtomArray& list) { return CentroidOutside(PointCentroid(list)); }
bool CentroidOutsideCell(const PointList& list) { return CentroidOutside(PointCentroid(list)); }

bool AllPointsOutsideCell(const AtomArray& list) { return AllOutside(list); }
bool AllPointsOutsideCell(const PointList& list) { return AllOutside(list); }

}  // namespace ket
