#include "core/model/bond_records.hpp"

#include <algorithm>

#include "core/base/array_resize.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"

namespace ket {

namespace {

bool Involves(const BOND_TYPE& b, int a) { return b.atom1 == a || b.atom2 == a; }

float AtomDistance(const AtomArray& atoms, int i, int j) {
  return FracDistance(atoms(i).xyz, atoms(j).xyz, CurrentMetricTensor);
}

// The partners of a in bond order that take, into a list sized for all partners of a.
template <class Take>
void GatherPartners(const BondList& list, int a, IndexArray& partners, int& count, Take take) {
  ResizeArray4(partners, CountAtomBonds(list, a), false);
  count = 0;
  for (int k = 1; k <= BondCount(list); ++k) {
    const BOND_TYPE& b = list(k);
    if (!Involves(b, a)) continue;
    const int p = b.atom1 == a ? b.atom2 : b.atom1;
    if (take(p)) partners(++count) = p;
  }
}

}  // namespace

void ResizeBondArray(BondList& list, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(list, n, keep.value_or(true), false, BOND_TYPE{});
}

int BondCount(const BondList& list) { return list.allocated() ? static_cast<int>(list.size()) : 0; }

int FindBond(const BondList& list, int i, int j) {
  for (int k = 1; k <= BondCount(list); ++k) {
    const BOND_TYPE& b = list(k);
    if ((b.atom1 == i && b.atom2 == j) || (b.atom1 == j && b.atom2 == i)) return k;
  }
  return 0;
}

int CountAtomBonds(const BondList& list, int a) {
  int c = 0;
  for (int k = 1; k <= BondCount(list); ++k) {
    if (Involves(list(k), a)) ++c;
  }
  return c;
}

bool AtomHasBond(const BondList& list, int a) { return CountAtomBonds(list, a) > 0; }

void BondedAtomsOf(const BondList& list, int a, IndexArray& partners, int& count) {
  GatherPartners(list, a, partners, count, [](int) { return true; });
}

void BondedAtomsWithValue(const BondList& list, int a, const Array<int>& values, int v, IndexArray& partners,
                          int& count) {
  GatherPartners(list, a, partners, count, [&](int p) { return values(p) == v; });
}

void CollectBondsOfAtom(const BondList& list, int a, IndexArray& bonds, int& count) {
  const int c = CountAtomBonds(list, a);
  count = 0;
  if (c == 0) return;
  ResizeArray4(bonds, c, false);
  for (int k = 1; k <= BondCount(list); ++k) {
    if (Involves(list(k), a)) bonds(++count) = k;
  }
}

BOND_TYPE ShiftedBondRecord(const BOND_TYPE& bond, int offset) {
  BOND_TYPE shifted = bond;
  shifted.atom1 += offset;
  shifted.atom2 += offset;
  return shifted;
}

bool SameBond(const BOND_TYPE& x, const BOND_TYPE& y) {
  return (x.atom1 == y.atom1 && x.atom2 == y.atom2) || (x.atom1 == y.atom2 && x.atom2 == y.atom1);
}

void BondDistanceList(const Array<int>& iconn, BondList& list, const AtomArray& atoms) {
  const int nb = iconn(1);
  ResizeBondArray(list, nb, false);
  int count = 0;
  for (int k = 1; k <= nb; ++k) {
    if (iconn(3 * k + 1) < 0) continue;
    const int i = iconn(3 * k - 1);
    const int j = iconn(3 * k);
    list(++count) = BOND_TYPE{i, j, AtomDistance(atoms, i, j), 0.3f, 0};
  }
  ResizeBondArray(list, count);
}

void BondDistanceListFromMatrix(const Array<int, 2>& matrix, const AtomArray& atoms, float sigma, BondList& list) {
  const int n = static_cast<int>(matrix.size(1));
  const long nonzero = std::count_if(matrix.data(), matrix.data() + matrix.size(), [](int e) { return e != 0; });
  const int m = static_cast<int>(nonzero / 2);
  ResizeBondArray(list, m, false);
  for (int k = 1; k <= BondCount(list); ++k) list(k).sigma = sigma;
  int k = 0;
  for (int i = 1; i <= n - 1; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      if (matrix(i, j) == 0) continue;
      // A matrix that is not symmetric can hold more pairs above the diagonal than m.
      if (++k > BondCount(list)) ResizeBondArray(list, k);
      list(k) = BOND_TYPE{i, j, AtomDistance(atoms, i, j), 0.03f, 0};
    }
  }
}

void IconnFromMatrix(const Array<int, 2>& matrix, Array<int>& iconn, std::optional<int> append) {
  const int n = static_cast<int>(matrix.size(1));
  if (!append) iconn(1) = 0;
  for (int c = 1; c <= n - 1; ++c) {
    for (int r = c + 1; r <= n; ++r) {
      if (matrix(r, c) != 1) continue;
      const int k = iconn(1) + 1;
      iconn(3 * k - 1) = r;
      iconn(3 * k) = c;
      iconn(3 * k + 1) = 1;
      iconn(1) = k;
    }
  }
}

void MatrixFromIconn(Array<int, 2>& matrix, const Array<int>& iconn) {
  matrix.fill(0);
  for (int k = 1; k <= iconn(1); ++k) {
    const int i = iconn(3 * k - 1);
    const int j = iconn(3 * k);
    matrix(i, j) = 1;
    matrix(j, i) = 1;
  }
}

void RemoveAtomsFromIconn(std::span<const int> deleted, Array<int>& iconn) {
  const auto is_deleted = [&](int a) { return std::find(deleted.begin(), deleted.end(), a) != deleted.end(); };
  const auto shift = [&](int a) {
    return a - static_cast<int>(std::count_if(deleted.begin(), deleted.end(), [a](int d) { return d < a; }));
  };
  const int nb = iconn(1);
  int kept = 0;
  for (int k = 1; k <= nb; ++k) {
    const int i = iconn(3 * k - 1);
    const int j = iconn(3 * k);
    const int code = iconn(3 * k + 1);
    if (is_deleted(i) || is_deleted(j)) continue;
    ++kept;
    iconn(3 * kept - 1) = shift(i);
    iconn(3 * kept) = shift(j);
    iconn(3 * kept + 1) = code;
  }
  iconn(1) = kept;
}

}  // namespace ket
