#include "core/model/atoms/atom_removal.hpp"

#include <algorithm>
#include <utility>

#include "core/model/bond_deletion.hpp"
#include "core/model/bond_list_ops.hpp"

namespace ket {

namespace {

void MarkForDeletion(AtomArray& atoms, int i) { atoms(i).spcode = DeletionMark; }

}  // namespace

std::vector<int> SpeciesCodeColumn(const AtomArray& atoms) {
  std::vector<int> column;
  column.reserve(static_cast<std::size_t>(atoms.size()));
  for (const ATOM_TYPE& a : atoms) column.push_back(a.spcode);
  return column;
}

void ExtractAtomSubset(AtomArray& atoms, std::span<const int> key, int value, BondList* bonds, Array<int>* map) {
  const int n = AtomCount(atoms);
  const std::vector<int> keys(key.begin(), key.begin() + n);
  if (std::find(keys.begin(), keys.end(), value) == keys.end()) {
    if (map) {
      for (int i = 1; i <= static_cast<int>(map->size()); ++i) (*map)(i) = i;
    }
    return;
  }
  std::vector<int> newPosition(static_cast<std::size_t>(n), 0);
  std::vector<int> removed;
  std::vector<ATOM_TYPE> head;
  for (int i = 1; i <= n; ++i) {
    if (keys[static_cast<std::size_t>(i - 1)] == value) {
      removed.push_back(i);
    } else {
      head.push_back(std::move(atoms(i)));
      newPosition[static_cast<std::size_t>(i - 1)] = static_cast<int>(head.size());
    }
  }
  const int kept = static_cast<int>(head.size());
  for (int i = 1; i <= kept; ++i) atoms(i) = std::move(head[static_cast<std::size_t>(i - 1)]);
  ResizeAtomArray(atoms, kept);
  if (bonds) SubsetBonds(*bonds, removed, true);
  if (map) {
    for (int i = 1; i <= n; ++i) (*map)(i) = newPosition[static_cast<std::size_t>(i - 1)];
  }
}

void DeleteAtoms(AtomArray& atoms, BondList* bonds, std::span<const int> list, Array<int>* map,
                 std::optional<bool> keep) {
  const int n = AtomCount(atoms);
  if (map && map->allocated()) map->deallocate();
  if (keep.value_or(false)) {
    std::vector<bool> listed(static_cast<std::size_t>(n) + 1, false);
    for (int i : list) listed[static_cast<std::size_t>(i)] = true;
    for (int i = 1; i <= n; ++i) {
      if (!listed[static_cast<std::size_t>(i)]) MarkForDeletion(atoms, i);
    }
  } else {
    for (int i : list) MarkForDeletion(atoms, i);
  }
  if (map) map->allocate(n);
  ExtractAtomSubset(atoms, SpeciesCodeColumn(atoms), DeletionMark, bonds, map);
}

void DeleteDisplayedAtoms(AtomArray& base, AtomArray& displayed, BondList& baseBonds, BondList& displayedBonds,
                          ImageList& images, std::span<const int> list, Array<int>& map) {
  if (map.allocated()) map.deallocate();
  std::vector<bool> removedBase(static_cast<std::size_t>(AtomCount(base)) + 1, false);
  for (int k : list) {
    const int s = images(k).src;
    MarkForDeletion(base, s);
    removedBase[static_cast<std::size_t>(s)] = true;
  }
  const int shown = AtomCount(displayed);
  for (int m = 1; m <= shown; ++m) {
    if (removedBase[static_cast<std::size_t>(images(m).src)]) MarkForDeletion(displayed, m);
  }
  std::vector<int> newBase(static_cast<std::size_t>(AtomCount(base)) + 1, 0);
  int next = 0;
  for (int i = 1; i <= AtomCount(base); ++i) {
    if (base(i).spcode != DeletionMark) newBase[static_cast<std::size_t>(i)] = ++next;
  }
  std::vector<ImageTriplet> surviving;
  for (const ImageTriplet& e : images) {
    if (base(e.src).spcode != DeletionMark) {
      surviving.push_back({newBase[static_cast<std::size_t>(e.src)], e.op, e.symcode});
    }
  }
  ResizePointArrayKeep(images, static_cast<int>(surviving.size()), false);
  for (std::size_t k = 0; k < surviving.size(); ++k) images.flat(k) = surviving[k];
  map.allocate(shown);
  ExtractAtomSubset(displayed, SpeciesCodeColumn(displayed), DeletionMark, &displayedBonds, &map);
  ExtractAtomSubset(base, SpeciesCodeColumn(base), DeletionMark, &baseBonds);
}

void AppendAtoms(AtomArray& atoms, const AtomArray& second, int& newCount, BondList* bonds,
                 const BondList* secondBonds) {
  const int k = AtomCount(atoms);
  const int m = AtomCount(second);
  newCount = m >= 1 ? k + m : k;
  if (m >= 1) {
    ResizeAtomArray(atoms, newCount);
    for (int i = 1; i <= m; ++i) atoms(k + i) = second(i);
  }
  if (bonds && secondBonds) AppendBonds(*bonds, *secondBonds, k);
}

}  // namespace ket
