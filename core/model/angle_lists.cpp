#include "core/model/angle_lists.hpp"

#include "core/base/array_resize.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

int AngleCount(const AngleList& list) { return list.allocated() ? static_cast<int>(list.size()) : 0; }

int TorsionCount(const TorsionList& list) { return list.allocated() ? static_cast<int>(list.size()) : 0; }

void ResizeAngleList(AngleList& list, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(list, n, keep.value_or(true), false, ANGLE_TYPE{});
}

void ResizeTorsionList(TorsionList& list, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(list, n, keep.value_or(true), false, TORSION_TYPE{});
}

void BuildNeighbourAngleList(const NeighbourLists& lists, const AtomArray& atoms, AngleList& angles, int& count,
                             std::optional<bool> sort) {
  if (angles.allocated()) angles.deallocate();
  const int n = lists.allocated() ? static_cast<int>(lists.size()) : 0;
  int s = 0;
  for (int i = 1; i <= n; ++i) {
    const int c = lists(i).count;
    if (c > 1) s += c * (c - 1);
  }
  count = s / 2;
  angles.allocate(count);
  count = 0;
  for (int i = 1; i <= n; ++i) {
    const NEIGHBOUR_TYPE& record = lists(i);
    const int c = record.count;
    if (c <= 1) continue;
    for (int j = 1; j <= c - 1; ++j) {
      for (int l = j + 1; l <= c; ++l) {
        const int a1 = record.atoms(j);
        const int a3 = record.atoms(l);
        const float theta = FracAngle(atoms(a1).xyz, atoms(i).xyz, atoms(a3).xyz, CurrentMetricTensor) * RadToDeg;
        angles(++count) = ANGLE_TYPE{a1, i, a3, theta, 3.0f};
      }
    }
  }
  if (!sort.value_or(false) || count <= 0) return;
  detail::SortRecordsByLabels(angles, count, atoms, &ANGLE_TYPE::atom1, &ANGLE_TYPE::atom3,
                              {&ANGLE_TYPE::atom1, &ANGLE_TYPE::centre, &ANGLE_TYPE::atom3}, 48);
}

void BuildBondAngleList(const BondList& bonds, const AtomArray& atoms, AngleList& angles, std::optional<float> limit,
                        std::optional<bool> cartesian) {
  const int nb = BondCount(bonds);
  if (nb == 0) return;
  int capacity = nb;
  ResizeAngleList(angles, nb);
  const float max_angle = limit.value_or(1000.0f);
  int count = 0;
  for (int i = 1; i <= nb - 1; ++i) {
    for (int k = i + 1; k <= nb; ++k) {
      const int t = bonds(i).atom1;
      const int s = bonds(i).atom2;
      const int v = bonds(k).atom1;
      const int w = bonds(k).atom2;
      // The first outer atom is the other atom of bond i, the second that of bond k.
      int outer1 = t;
      int centre = s;
      int outer2 = 0;
      if (t == v || t == w) {
        outer1 = s;
        centre = t;
        outer2 = t == v ? w : v;
      } else if (v == s || w == s) {
        outer2 = v == s ? w : v;
      } else {
        continue;
      }
      const auto& p1 = atoms(outer1).xyz;
      const auto& p2 = atoms(centre).xyz;
      const auto& p3 = atoms(outer2).xyz;
      float theta = cartesian.value_or(false) ? CartAngle(p1, p2, p3) : FracAngle(p1, p2, p3, CurrentMetricTensor);
      theta = theta * RadToDeg;
      if (!(theta < max_angle)) continue;
      if (++count > capacity) {
        capacity += nb;
        ResizeAngleList(angles, capacity);
      }
      angles(count) = ANGLE_TYPE{outer1, centre, outer2, theta, 3.0f};
    }
  }
  ResizeAngleList(angles, count);
}

}  // namespace ket
