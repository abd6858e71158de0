#include "core/model/bond_list_ops.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"

namespace ket {

namespace detail {

int FindBondAmong(const BondList& list, int n, int i, int j) {
  for (int k = 1; k <= n; ++k) {
    const BOND_TYPE& b = list(k);
    if ((b.atom1 == i && b.atom2 == j) || (b.atom1 == j && b.atom2 == i)) return k;
  }
  return 0;
}

}  // namespace detail

void PackBondList(const BondList& list, Array<int>& iconn) {
  const int n = BondCount(list);
  const int room = (static_cast<int>(iconn.size()) - 1) / 3;
  const int m = std::min(n, room);
  iconn(1) = m;
  for (int k = 1; k <= m; ++k) {
    iconn(3 * k - 1) = list(k).atom1;
    iconn(3 * k) = list(k).atom2;
    iconn(3 * k + 1) = 0;
  }
}

void BondIndexMatrix(const BondList& bonds, Array<int, 2>& matrix) {
  matrix.fill(0);
  for (int k = 1; k <= BondCount(bonds); ++k) {
    const int a = bonds(k).atom1;
    const int b = bonds(k).atom2;
    matrix(a, b) = k;
    matrix(b, a) = k;
  }
}

void AppendBonds(BondList& destination, const BondList& source, std::optional<int> offset,
                 std::optional<bool> unique) {
  const int ns = BondCount(source);
  if (ns == 0) return;
  const int off = offset.value_or(0);
  const int nd = BondCount(destination);
  ResizeBondArray(destination, nd + ns, true);
  if (!unique.value_or(false)) {
    for (int k = 1; k <= ns; ++k) destination(nd + k) = off > 0 ? ShiftedBondRecord(source(k), off) : source(k);
    return;
  }
  int cnt = 0;
  for (int k = 1; k <= ns; ++k) {
    if (detail::FindBondAmong(destination, nd, source(k).atom1, source(k).atom2) != 0) continue;
    ++cnt;
    destination(nd + cnt) = ShiftedBondRecord(source(k), off);
  }
  ResizeBondArray(destination, nd + cnt, true);
}

void CopyBonds(BondList& destination, const BondList& source) {
  const int n = BondCount(source);
  ResizeBondArray(destination, n, false);
  for (int k = 1; k <= n; ++k) destination(k) = source(k);
}

int CompareBondLists(const BondList& first, const BondList& second) {
  const int na = BondCount(first);
  const int nb = BondCount(second);
  if (na != nb) return std::abs(na - nb);
  for (int k = 1; k <= na; ++k) {
    if (FindBond(second, first(k).atom1, first(k).atom2) == 0) return 1;
  }
  return 0;
}

void AppendBondDistances(BondList& list, const AtomArray& atoms, std::span<const int> i, std::span<const int> j) {
  const std::size_t m = i.size();
  std::vector<bool> is_new(m, true);
  const int nd = BondCount(list);
  int cnt = static_cast<int>(m);
  if (nd > 0) {
    cnt = 0;
    for (std::size_t u = 0; u < m; ++u) {
      if (detail::FindBondAmong(list, nd, i[u], j[u]) != 0) {
        is_new[u] = false;
      } else {
        ++cnt;
      }
    }
  }
  if (cnt == 0) return;
  ResizeBondArray(list, nd + cnt, true);
  int next = nd;
  for (std::size_t u = 0; u < m; ++u) {
    if (!is_new[u]) continue;
    const float d = FracDistance(atoms(i[u]).xyz, atoms(j[u]).xyz, CurrentMetricTensor);
    list(++next) = BOND_TYPE{i[u], j[u], d, 0.3f, 0};
  }
}

void BondsWithinSubset(const BondList& bonds, std::span<const int> subset, BondList& result, int& count) {
  if (result.allocated()) result.deallocate();
  count = 0;
  const int nb = BondCount(bonds);
  const int m = static_cast<int>(subset.size());
  if (nb == 0 || m == 0) return;
  ResizeBondArray(result, nb, false);
  for (int u = 1; u <= m - 1; ++u) {
    for (int v = u + 1; v <= m; ++v) {
      if (FindBond(bonds, subset[u - 1], subset[v - 1]) == 0) continue;
      // A subset naming an atom twice can join more pairs than there are bonds.
      if (++count > BondCount(result)) ResizeBondArray(result, 2 * count, true);
      result(count).atom1 = u;
      result(count).atom2 = v;
    }
  }
  ResizeBondArray(result, count, true);
}

void ShiftBondAtomsAbove(BondList& list, int shift, int threshold) {
  for (int k = 1; k <= BondCount(list); ++k) {
    BOND_TYPE& b = list(k);
    if (b.atom1 > threshold) b.atom1 += shift;
    if (b.atom2 > threshold) b.atom2 += shift;
  }
}

}  // namespace ket
