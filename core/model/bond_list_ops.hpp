// Bond lists made from other data, joined, copied and compared, and written in the packed ICONN
// form. Every list is sized to exactly the records it holds; an unallocated list counts as empty.
// Bonds are compared as unordered atom pairs.
#pragma once

#include <optional>
#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// ICONN(1) = the number of bonds written, then (atom1, atom2, 0) per bond for as many bonds as
// the array holds; further elements keep their values. Readers walk ICONN(1) triples, so the
// count never names a triple that was not stored.
void PackBondList(const BondList& list, Array<int>& iconn);
// matrix(a, b) = matrix(b, a) = k for every bond k = (a, b), the last bond of a pair winning;
// 0 elsewhere.
void BondIndexMatrix(const BondList& bonds, Array<int, 2>& matrix);
// Appends source to destination. With offset > 0 the copied atoms are raised by it. With unique
// the source bonds already in the destination are skipped and the offset is added whatever its
// sign; repeats within the source stay.
void AppendBonds(BondList& destination, const BondList& source, std::optional<int> offset = std::nullopt,
                 std::optional<bool> unique = std::nullopt);
// Destination becomes an exact copy; an empty source leaves it unallocated.
void CopyBonds(BondList& destination, const BondList& source);
// 0 when every bond of first is in second and the sizes agree; |size difference| when they do
// not; 1 when a bond of first is missing from second.
int CompareBondLists(const BondList& first, const BondList& second);
// Adds (i(u), j(u)) with its length through CurrentMetricTensor, sigma 0.3 and order 0, for every
// pair not among the bonds the list held on entry.
void AppendBondDistances(BondList& list, const AtomArray& atoms, std::span<const int> i, std::span<const int> j);
// The bonds among the atoms of subset numbered by position in subset, one per
// joined pair in the order of the pairs (u, v), u < v; default distance, sigma and order. An atom
// named twice gives its pairs twice (the result grows for them).
void BondsWithinSubset(const BondList& bonds, std::span<const int> subset, BondList& result, int& count);
// Adds shift to every atom number above threshold.
void ShiftBondAtomsAbove(BondList& list, int shift, int threshold);

namespace detail {
// Position of the first of bonds 1..n joining i and j in either order, 0 when none.
int FindBondAmong(const BondList& list, int n, int i, int j);
}  // namespace detail

}  // namespace ket
