// The atom order and labels that the viewer's model editor offers: atoms sorted into the
// conventional listing order with their bonds following, and a selection relabelled with
// consecutive numbers.
#pragma once

#include <span>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Heavier elements first and, within an element, increasing label number, by descending key
// 1000 x atomic number - label number (so a label number of 1000 or more falls into the next
// lighter element's band: C1000 sorts before B1); atoms without species last. Bonds are renumbered
// and their lengths measured again in CurrentCell. map, when given, receives the old-to-new map
// (grown to one element per atom when shorter).
void SortAtomsByElement(AtomArray& atoms, BondList& bonds, Array<int>* map = nullptr);

// The k-th listed atom (positions from 1) with a species becomes prefix + (start + k - 1), or
// its species symbol + number when the prefix is blank; an atom without species keeps its label
// but uses up its number. A label that would not fit the 16 characters of the field is not
// changed. When both clashes and clashCount are given they receive the listed atoms, in list
// order, whose new label names an atom outside the list (letter case and trailing blanks
// ignored); clashes is grown when shorter.
void RenumberAtomLabels(AtomArray& atoms, std::span<const int> list, std::string_view prefix, int start,
                        Array<int>* clashes = nullptr, int* clashCount = nullptr);

}  // namespace ket
