// Neighbour lists: for every atom of a model, the atoms bonded to it, in the order they were
// found (no sorting, no removal of duplicates). The graph walks read these rather than the bond
// list. Built from a bond list the lists are symmetric.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/base/text/text.hpp"

namespace ket {

struct NEIGHBOUR_TYPE {
  Array<int, 1> atoms;  // may be longer than count; only atoms(1..count) carry meaning
  int count = 0;
};

// One list of atom indices with its count: a neighbour list, or the atoms of a ring in ring order.
using IndexList = NEIGHBOUR_TYPE;

// Indexed by atom from 1; each record owns its atoms array (copies are deep).
using NeighbourLists = Array<NEIGHBOUR_TYPE, 1>;

// n = 0 frees the lists. keep true (also when absent): the first min(n, old) records are kept and
// a list of the same size is left alone. keep false: always n new empty records.
void ResizeNeighbourLists(NeighbourLists& lists, int n, std::optional<bool> keep = std::nullopt);
// Lists of atoms 1..n from the bond list; atoms above n get no record.
void BuildNeighbourLists(int n, const BondList& bonds, NeighbourLists& lists);
// Lists from the ICONN bonds whose code is not negative; the bonds must join two different atoms.
void NeighbourListsFromIconn(int n, const Array<int>& iconn, NeighbourLists& lists);
// Lists from the non-zero entries of each row of the connectivity matrix, in column order.
void NeighbourListsFromMatrix(const Array<int, 2>& matrix, NeighbourLists& lists);
// Appends values(1..m) to the list.
void AppendToNeighbourList(NEIGHBOUR_TYPE& list, int m, std::span<const int> values);
// A bond list holding every bonded pair once (sigma 0.03, lengths through CurrentMetricTensor),
// atom1 the atom whose list was read. With sort the pairs are ordered by their labels. The bond
// list grows as pairs are found, so lists that are not symmetric (bonds read from a file) are safe.
void BondDistanceListFromNeighbours(const NeighbourLists& lists, const AtomArray& atoms, BondList& bonds,
                                    int& pairs, std::optional<bool> sort = std::nullopt,
                                    std::optional<int> capacity = std::nullopt);

namespace detail {

// a compares greater than b, the shorter label padded with blanks.
bool LabelAfter(const std::string& a, const std::string& b);

// Orders records 1..n of list by their atoms' labels: first, the two end atoms are exchanged
// where the label of first compares greater than that of last; then the records are sorted by
// the key of the labels of key_atoms, trailing blanks removed, joined and blank-padded to width
// (the text index sort: equal keys keep no particular order).
template <class Record>
void SortRecordsByLabels(Array<Record, 1>& list, int n, const AtomArray& atoms, int Record::*first,
                         int Record::*last, std::initializer_list<int Record::*> key_atoms, std::size_t width) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    Record& r = list(k);
    if (LabelAfter(atoms(r.*first).label, atoms(r.*last).label)) std::swap(r.*first, r.*last);
    std::string key;
    for (int Record::*member : key_atoms) key += TrimmedText(atoms(r.*member).label);
    key.resize(width, ' ');
    keys.push_back(std::move(key));
  }
  std::vector<int> index(keys.size());
  IndexSortTexts(n, keys, index);
  std::vector<Record> sorted;
  sorted.reserve(keys.size());
  for (const int k : index) sorted.push_back(list(k));
  for (int k = 1; k <= n; ++k) list(k) = sorted[static_cast<std::size_t>(k - 1)];
}

}  // namespace detail

}  // namespace ket
