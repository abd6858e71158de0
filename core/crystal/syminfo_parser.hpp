// Reader of one entry of the symmetry library syminfo.lib into a space-group record, with what
// the entry leaves implicit: the centred operators, operator texts, centrosymmetry, Schoenflies
// and Patterson symbols, alternative origins and the lattice letter.
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/crystal/space_group_record.hpp"

namespace ket {

// Schoenflies symbols ("C2h^5") indexed by space-group number 1 to 230.
extern const FixedArray<std::string_view, 230> SchoenfliesTable;

// Status of ParseSyminfoEntry for an entry with more "symop" lines, "cenop" lines or centred
// operators than the record holds. The entry is read to its end and nothing is derived.
constexpr int kSyminfoEntryTooLarge = 1001;

// Reads lines from unit up to "end_spacegroup" and fills group; the Hall symbol is taken only
// when takeHall. status: 0 after "end_spacegroup", the read's non-zero status when the file
// ended first (nothing derived), kSyminfoEntryTooLarge for an entry beyond the record's capacity.
void ParseSyminfoEntry(int unit, SPACEG_TYPE& group, bool takeHall, int* status = nullptr);

// Keeps of the origin candidates those not related to an earlier one by a centring vector
// (components along polar axes ignored).
void ReduceOriginsByCentring(SPACEG_TYPE& group);

// "P", "A", "B", "C", "I", "R" or "F" from the first n centring vectors (the first being the null
// vector); "Z" when n exceeds 4.
std::string LatticeLetterFromCentring(const FixedArray<float, kMaxCentringVectors, 3>& vectors, int n);

// The value of a library line after its key words: one pair of enclosing quotes (apostrophes or
// double quotes) removed, left-adjusted, trailing blanks cut.
std::string SyminfoQuotedValue(std::string_view rest);

}  // namespace ket
