#include "core/model/neighbour_lists.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "core/base/array_resize.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"

namespace ket {

namespace detail {

bool LabelAfter(const std::string& a, const std::string& b) {
  std::string x = a;
  std::string y = b;
  const std::size_t n = std::max(x.size(), y.size());
  x.resize(n, ' ');
  y.resize(n, ' ');
  return x > y;
}

}  // namespace detail

namespace {

// Replaces the members of a record by values (count of them), in a fresh array of that length.
void SetMembers(NEIGHBOUR_TYPE& record, std::span<const int> values) {
  record.count = static_cast<int>(values.size());
  if (record.count < 1) return;
  record.atoms.allocate(record.count);
  std::copy(values.begin(), values.end(), record.atoms.data());
}

// Frees the lists and allocates n empty records.
void FreshLists(NeighbourLists& lists, int n) {
  if (lists.allocated()) lists.deallocate();
  lists.allocate(std::max(n, 0));
}

}  // namespace

void ResizeNeighbourLists(NeighbourLists& lists, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(lists, n, keep.value_or(true), true, NEIGHBOUR_TYPE{});
}

void BuildNeighbourLists(int n, const BondList& bonds, NeighbourLists& lists) {
  ResizeNeighbourLists(lists, n, false);
  // The partners of every atom in bond order (a bond of an atom to itself gives it once), in one
  // pass over the bonds, so that a protein-size model is not read once per atom.
  const auto inside = [n](int a) { return a >= 1 && a <= n; };
  std::vector<std::vector<int>> partners(static_cast<std::size_t>(std::max(n, 0)) + 1);
  for (const BOND_TYPE& b : bonds) {
    if (inside(b.atom1)) partners[static_cast<std::size_t>(b.atom1)].push_back(b.atom2);
    if (b.atom2 != b.atom1 && inside(b.atom2)) partners[static_cast<std::size_t>(b.atom2)].push_back(b.atom1);
  }
  for (int i = 1; i <= n; ++i) {
    const std::vector<int>& p = partners[static_cast<std::size_t>(i)];
    if (!p.empty()) SetMembers(lists(i), p);
  }
}

void NeighbourListsFromIconn(int n, const Array<int>& iconn, NeighbourLists& lists) {
  FreshLists(lists, n);
  const int nb = iconn(1);
  // Triples with a negative code are ignored, and so are atoms outside 1..n. A triple (i, i)
  // enters i twice, so it is counted twice.
  const auto usable = [&](int k) {
    const int i = iconn(3 * k - 1);
    const int j = iconn(3 * k);
    return iconn(3 * k + 1) >= 0 && i >= 1 && i <= n && j >= 1 && j <= n;
  };
  std::vector<int> sizes(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
  for (int k = 1; k <= nb; ++k) {
    if (!usable(k)) continue;
    ++sizes[static_cast<std::size_t>(iconn(3 * k - 1))];
    ++sizes[static_cast<std::size_t>(iconn(3 * k))];
  }
  for (int i = 1; i <= n; ++i) {
    const int size = sizes[static_cast<std::size_t>(i)];
    if (size > 0) lists(i).atoms.allocate(size);
  }
  for (int k = 1; k <= nb; ++k) {
    if (!usable(k)) continue;
    NEIGHBOUR_TYPE& first = lists(iconn(3 * k - 1));
    first.atoms(++first.count) = iconn(3 * k);
    NEIGHBOUR_TYPE& second = lists(iconn(3 * k));
    second.atoms(++second.count) = iconn(3 * k - 1);
  }
}

void NeighbourListsFromMatrix(const Array<int, 2>& matrix, NeighbourLists& lists) {
  const int n = static_cast<int>(matrix.size(1));
  ResizeNeighbourLists(lists, n);
  std::vector<int> found;
  for (int i = 1; i <= n; ++i) {
    found.clear();
    for (int k = 1; k <= n; ++k) {
      if (matrix(i, k) != 0) found.push_back(k);
    }
    SetMembers(lists(i), found);
  }
}

void AppendToNeighbourList(NEIGHBOUR_TYPE& list, int m, std::span<const int> values) {
  if (m < 1) return;
  if (list.atoms.allocated()) {
    ResizeArray4(list.atoms, list.count + m);
  } else {
    list.atoms.allocate(m);
    list.count = 0;
  }
  for (int k = 1; k <= m; ++k) list.atoms(list.count + k) = values[static_cast<std::size_t>(k - 1)];
  list.count += m;
}

void BondDistanceListFromNeighbours(const NeighbourLists& lists, const AtomArray& atoms, BondList& bonds,
                                    int& pairs, std::optional<bool> sort, std::optional<int> capacity) {
  const int n = lists.allocated() ? static_cast<int>(lists.size()) : 0;
  if (capacity) {
    ResizeBondArray(bonds, *capacity);
  } else {
    int total = 0;
    for (int l = 1; l <= n; ++l) total += lists(l).count;
    pairs = total / 2;
    ResizeBondArray(bonds, pairs);
  }
  // Lists read from a file need not be symmetric, nor fit a given capacity: the bond list grows
  // as pairs are found and is cut to the pairs at the end. Members outside 1..n name no atom.
  std::unordered_set<std::uint64_t> seen;
  const auto pair_key = [](int i, int j) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32) | static_cast<std::uint32_t>(j);
  };
  pairs = 0;
  for (int l = 1; l <= n; ++l) {
    const NEIGHBOUR_TYPE& record = lists(l);
    for (int k = 1; k <= record.count; ++k) {
      const int v = record.atoms(k);
      if (v < 1 || v > n || seen.count(pair_key(l, v)) != 0) continue;
      ++pairs;
      if (pairs > BondCount(bonds)) ResizeBondArray(bonds, std::max(2 * BondCount(bonds), pairs));
      BOND_TYPE& b = bonds(pairs);
      b.atom1 = l;
      b.atom2 = v;
      b.sigma = 0.03f;
      b.distance = FracDistance(atoms(l).xyz, atoms(v).xyz, CurrentMetricTensor);
      seen.insert(pair_key(l, v));
      seen.insert(pair_key(v, l));
    }
  }
  ResizeBondArray(bonds, pairs);
  if (!sort.value_or(false) || pairs <= 0) return;
  detail::SortRecordsByLabels(bonds, pairs, atoms, &BOND_TYPE::atom1, &BOND_TYPE::atom2,
                              {&BOND_TYPE::atom1, &BOND_TYPE::atom2}, 32);
}

}  // namespace ket
