#include "core/model/atoms/torsion_list.hpp"

#include <vector>

#include "core/base/numerics/small_matrix.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

void BuildTorsionList(const BondList& bonds, const AtomArray& atoms, TorsionList& torsions,
                      std::optional<bool> cartesian) {
  const int nb = BondCount(bonds);
  if (nb == 0) return;
  const int n = AtomCount(atoms);
  std::vector<Vec3> positions(static_cast<std::size_t>(n));
  const Matrix33 orth = OrthMatrixCz(std::span<const float, 6>(CurrentCell.data(), 6));
  for (int i = 1; i <= n; ++i) {
    Vec3& p = positions[static_cast<std::size_t>(i - 1)];
    p = {atoms(i).xyz[0], atoms(i).xyz[1], atoms(i).xyz[2]};
    if (!cartesian.value_or(false)) MatVecMul3(std::span<const float, 9>(orth.data(), 9), p, p);
  }
  const auto at = [&](int i) { return Position(positions[static_cast<std::size_t>(i - 1)]); };

  ResizeTorsionList(torsions, 2 * nb, false);
  NeighbourLists lists;
  BuildNeighbourLists(n, bonds, lists);
  int count = 0;
  for (int k = 1; k <= nb; ++k) {
    const int a = bonds(k).atom1;
    const int b = bonds(k).atom2;
    if (a < 1 || a > n || b < 1 || b > n) continue;
    const NEIGHBOUR_TYPE& na = lists(a);
    const NEIGHBOUR_TYPE& nbr = lists(b);
    if (na.count == 1 || nbr.count == 1) continue;
    for (int u = 1; u <= na.count; ++u) {
      const int i = na.atoms(u);
      if (i == b || i < 1 || i > n) continue;
      for (int v = 1; v <= nbr.count; ++v) {
        const int l = nbr.atoms(v);
        if (l == a || l < 1 || l > n) continue;
        ++count;
        if (count > TorsionCount(torsions)) ResizeTorsionList(torsions, TorsionCount(torsions) + nb, true);
        torsions(count) = TORSION_TYPE{i, a, b, l, TorsionAngle(at(i), at(a), at(b), at(l))};
      }
    }
  }
  ResizeTorsionList(torsions, count, true);
}

}  // namespace ket
