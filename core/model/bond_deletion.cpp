#include "core/model/bond_deletion.hpp"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace ket {

namespace {

// Keeps bond k where drop(k) is false; nothing changes when no bond is dropped.
template <class Drop>
void KeepBonds(BondList& list, Drop drop) {
  const int n = BondCount(list);
  std::vector<BOND_TYPE> kept;
  kept.reserve(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    if (!drop(k)) kept.push_back(list(k));
  }
  if (static_cast<int>(kept.size()) == n) return;
  ResizeBondArray(list, static_cast<int>(kept.size()), false);
  std::copy(kept.begin(), kept.end(), list.data());
}

// Column of atom1 values, the mask of the purges.
std::vector<int> FirstAtoms(const BondList& list) {
  std::vector<int> column(static_cast<std::size_t>(BondCount(list)));
  for (int k = 1; k <= BondCount(list); ++k) column[static_cast<std::size_t>(k - 1)] = list(k).atom1;
  return column;
}

}  // namespace

void RemoveBondAt(BondList& list, int k) {
  const int n = BondCount(list);
  if (k < 1 || k > n) return;
  for (int t = k; t < n; ++t) list(t) = list(t + 1);
  ResizeBondArray(list, n - 1, true);
}

void RemoveBondBetween(BondList& list, int a, int b) {
  const int k = FindBond(list, a, b);
  if (k != 0) RemoveBondAt(list, k);
}

void PurgeBonds(BondList& list, std::span<const int> positions) {
  if (BondCount(list) == 0) return;
  std::vector<int> mask = FirstAtoms(list);
  for (const int k : positions) {
    if (k >= 1 && static_cast<std::size_t>(k) <= mask.size()) mask[static_cast<std::size_t>(k - 1)] = 0;
  }
  DeleteBondsByMask(list, mask);
}

void DeleteBondsWithParent(BondList& generated, BondList& parent, const Array<int>& map,
                           std::span<const int> positions) {
  const int n = BondCount(generated);
  for (const int k : positions) {
    const int a = map(std::abs(generated(k).atom1));
    const int b = map(std::abs(generated(k).atom2));
    for (int t = 1; t <= n; ++t) {
      BOND_TYPE& g = generated(t);
      if (g.atom1 < 0) continue;
      const int ga = map(g.atom1);
      const int gb = map(g.atom2);
      if ((ga == a && gb == b) || (ga == b && gb == a)) g.atom1 = -g.atom1;
    }
    const int p = FindBond(parent, a, b);
    if (p != 0) parent(p).atom1 = 0;
  }
  if (BondCount(parent) > 0) PurgeBonds(parent);
  for (int t = 1; t <= n; ++t) {
    if (generated(t).atom1 < 0) generated(t).atom1 = 0;
  }
  PurgeBonds(generated);
}

void DeleteBondsByMask(BondList& list, std::span<const int> mask) {
  // Bonds beyond the end of a short mask are kept.
  KeepBonds(list, [&](int k) { return static_cast<std::size_t>(k) <= mask.size() && mask[k - 1] == 0; });
}

void DeleteBondsWithKey(BondList& list, std::span<const int> key, int value) {
  KeepBonds(list, [&](int k) { return static_cast<std::size_t>(k) <= key.size() && key[k - 1] == value; });
}

void SubsetBonds(BondList& list, std::span<const int> deleted, std::optional<bool> renumber) {
  const int n = BondCount(list);
  if (n == 0) return;
  std::vector<int> sorted(deleted.begin(), deleted.end());
  std::sort(sorted.begin(), sorted.end());
  const auto gone = [&](int a) { return std::binary_search(sorted.begin(), sorted.end(), a); };
  const auto renumbered = [&](int a) {
    return a - static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), a) - sorted.begin());
  };
  std::vector<BOND_TYPE> kept;
  for (int k = 1; k <= n; ++k) {
    BOND_TYPE b = list(k);
    if (gone(b.atom1) || gone(b.atom2)) continue;
    if (renumber.value_or(false)) {
      b.atom1 = renumbered(b.atom1);
      b.atom2 = renumbered(b.atom2);
    }
    kept.push_back(b);
  }
  ResizeBondArray(list, static_cast<int>(kept.size()), false);
  std::copy(kept.begin(), kept.end(), list.data());
}

void RenumberBondAtoms(BondList& list, const Array<int>& map) {
  constexpr int kDropped = -100;
  const int n = BondCount(list);
  if (n == 0) return;
  int dropped = 0;
  for (int k = 1; k <= n; ++k) {
    BOND_TYPE& b = list(k);
    const int a = map(b.atom1);
    const int c = map(b.atom2);
    if (a == 0 || c == 0) {
      b.atom1 = kDropped;
      ++dropped;
    } else {
      b.atom1 = a;
      b.atom2 = c;
    }
  }
  if (dropped > 0) DeleteBondsWithKey(list, FirstAtoms(list), kDropped);
}

void CutBondsLeavingSet(const AtomArray& atoms, BondList& list, std::span<const int> set) {
  const int n = BondCount(list);
  if (n == 0) return;
  const int natoms = atoms.allocated() ? static_cast<int>(atoms.size()) : 0;
  const std::unordered_set<int> inside(set.begin(), set.end());
  const auto in_set = [&](int a) { return inside.count(a) != 0; };
  const auto in_rest = [&](int a) { return a >= 1 && a <= natoms && !in_set(a); };
  for (int k = 1; k <= n; ++k) {
    BOND_TYPE& b = list(k);
    if ((in_set(b.atom1) && in_rest(b.atom2)) || (in_rest(b.atom1) && in_set(b.atom2))) b.atom1 = 0;
  }
  DeleteBondsByMask(list, FirstAtoms(list));
}

void CompactNeighbourLists(NeighbourLists& lists, std::span<const int> remove) {
  const int n = lists.allocated() ? static_cast<int>(lists.size()) : 0;
  const std::unordered_set<int> gone(remove.begin(), remove.end());
  for (int i = 1; i <= n; ++i) {
    NEIGHBOUR_TYPE& entry = lists(i);
    bool removed = false;
    for (int k = 1; k <= entry.count; ++k) {
      if (gone.count(entry.atoms(k)) != 0) {
        entry.atoms(k) = 0;
        removed = true;
      }
    }
    if (!removed) continue;
    int s = 0;
    for (int k = 1; k <= entry.count; ++k) {
      if (entry.atoms(k) != 0) entry.atoms(++s) = entry.atoms(k);
    }
    entry.count = s;
  }
}

}  // namespace ket
