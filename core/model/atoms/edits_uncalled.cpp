#include "core/model/atoms/edits_uncalled.hpp"

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

void MergeBondTriples(BondTripleList& out, const BondTripleList& first, const BondTripleList& second, int offset) {
  const int nA = first(1);
  const int nB = second(1);
  out = BondTripleList(3 * (nA + nB) + 1);
  out(1) = nA + nB;
  for (int i = 2; i <= 3 * nA + 1; ++i) out(i) = first(i);
  for (int b = 1; b <= nB; ++b) {
    const int to = 3 * (nA + b) - 1;
    out(to) = second(3 * b - 1) + offset;
    out(to + 1) = second(3 * b) + offset;
    out(to + 2) = second(3 * b + 1);
  }
}

void PlaneThroughAtoms(std::array<float, 4>& plane, const AtomArray& atoms, std::span<const int> list,
                       bool cartesian) {
  const int m = list.empty() ? AtomCount(atoms) : static_cast<int>(list.size());
  plane = {0.0f, 0.0f, 0.0f, 0.0f};
  if (m <= 2) return;
  const Matrix33 orth = OrthMatrixCz(std::span<const float, 6>(CurrentCell.data(), 6));
  Array<float, 2> points(3, m);
  for (int k = 1; k <= m; ++k) {
    const ATOM_TYPE& atom = atoms(list.empty() ? k : list[static_cast<std::size_t>(k - 1)]);
    const ATOM_TYPE placed = cartesian ? atom : TransformedAtom(atom, orth);
    for (int i = 1; i <= 3; ++i) points(i, k) = placed.xyz[i - 1];
  }
  if (m == 3) {
    const auto p = [&](int k) { return Vec3{points(1, k), points(2, k), points(3, k)}; };
    plane = PlaneFromThreePoints(p(1), p(2), p(3), 1);
  } else {
    FitLSQPlane(points, plane);
  }
}

}  // namespace ket
