#include "core/model/atoms/distance_search.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/base/numerics/index_sort.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/bond_search.hpp"
#include "core/model/crystal_data.hpp"

namespace ket {
namespace {

bool OutsideBox(Position p, Position box_min, Position box_max) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (p[k] < box_min[k] || p[k] > box_max[k]) return true;
  }
  return false;
}

template <class List>
bool PositionsOutsideBox(const List& list, Position box_min, Position box_max, int mode) {
  if (mode == kBoxCentroidOutside) return list.size() > 0 && OutsideBox(PointCentroid(list), box_min, box_max);
  if (mode == kBoxAllOutside) {
    for (const auto& element : list) {
      if (!OutsideBox(PositionOf(element), box_min, box_max)) return false;
    }
    return true;
  }
  for (const auto& element : list) {
    if (OutsideBox(PositionOf(element), box_min, box_max)) return true;
  }
  return false;
}

}  // namespace

void BondsBetweenAtomLists(const AtomArray& a, const AtomArray& b, BondList& bonds) {
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  if (n == 0 || m == 0) return;
  std::vector<int> zb(static_cast<std::size_t>(m) + 1);
  for (int j = 1; j <= m; ++j) zb[static_cast<std::size_t>(j)] = AtomicNumberOfAtom(b(j));
  // Collected first and sized once at the end: a list of n x m records allocated up front would
  // take gigabytes for two large models.
  std::vector<BOND_TYPE> found;
  for (int i = 1; i <= n; ++i) {
    const int zi = AtomicNumberOfAtom(a(i));
    if (zi == 0) continue;
    for (int j = 1; j <= m; ++j) {
      const int zj = zb[static_cast<std::size_t>(j)];
      if (zj == 0) continue;
      const float d = CartDistance(a(i).xyz, b(j).xyz);
      if (DistanceInBondWindows(zi, zj, d, 0.0f, 0.0f)) found.push_back(BOND_TYPE{i, j, d, 0.3f, 0});
    }
  }
  ResizeBondArray(bonds, static_cast<int>(found.size()), false);
  for (std::size_t k = 0; k < found.size(); ++k) bonds(static_cast<int>(k) + 1) = found[k];
}

void BondToNearestAtom(const AtomArray& atoms, int i, BondList& bonds) {
  const int n = static_cast<int>(atoms.size());
  int nearest = 0;
  float shortest = 0.0f;
  for (int j = 1; j <= n; ++j) {
    if (j == i) continue;
    const float d = FracDistance(atoms(i).xyz, atoms(j).xyz, CurrentMetricTensor);
    if (nearest == 0 || d < shortest) {
      nearest = j;
      shortest = d;
    }
  }
  if (nearest == 0) return;
  const std::array<int, 1> first = {i};
  const std::array<int, 1> second = {nearest};
  AppendBondDistances(bonds, atoms, first, second);
}

void NearestAtom(Position point, const AtomArray& atoms, int& index, float& distance) {
  index = 1;
  distance = CartDistance(point, atoms(1).xyz);
  for (int j = 2; j <= static_cast<int>(atoms.size()); ++j) {
    const float d = CartDistance(point, atoms(j).xyz);
    if (d < distance) {
      index = j;
      distance = d;
    }
  }
}

void AtomsByDistance(Position point, const AtomArray& atoms, Array<int>& order, Array<float>* distances,
                     std::span<const int> excluded) {
  std::vector<int> kept;
  std::vector<float> keys;
  for (int j = 1; j <= static_cast<int>(atoms.size()); ++j) {
    if (std::find(excluded.begin(), excluded.end(), j) != excluded.end()) continue;
    kept.push_back(j);
    keys.push_back(CartDistance(point, atoms(j).xyz));
  }
  if (kept.empty()) return;
  std::vector<int> index(kept.size());
  indexx(keys, index);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const std::size_t from = static_cast<std::size_t>(index[k] - 1);
    order(static_cast<int>(k) + 1) = kept[from];
    if (distances) (*distances)(static_cast<int>(k) + 1) = keys[from];
  }
}

bool PointsOutsideBox(const AtomArray& atoms, Position box_min, Position box_max, int mode) {
  return PositionsOutsideBox(atoms, box_min, box_max, mode);
}

bool PointsOutsideBox(const PointList& points, Position box_min, Position box_max, int mode) {
  return PositionsOutsideBox(points, box_min, box_max, mode);
}

}  // namespace ket
