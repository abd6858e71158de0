#pragma once
// Hermann-Mauguin symbol parser: builds the operators of a space group from its symbol by closure
// of at most three generators, with translations in units of 1/24 of the cell edges.

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {

// Reads SpaceGroupSymbol of SymmetryData; shiftGiven nonzero replaces the parser's origin shift by
// shift (1/24 units). status -1 on failure (with an error box), unchanged on success.
void ParseHermannMauguinSymbol(int shiftGiven, const FixedArray<int, 3>& shift, int& status);
// The seven R groups built directly on rhombohedral axes.
void BuildRhombohedralAxesOperators();

// The 16 characters of a symbol in lower case, with the minus of a cubic "-3" in the second group
// removed (p m -3 m is read as p m 3 m).
std::string SymbolForParsing(std::string_view symbol);
// Shows the "ERROR" box for a symbol that cannot be read (its text with the lattice letter upper
// case) and leaves the message in MessageText.
void ReportUnreadableSymbol(std::string_view symbol);

void ParseHermannMauguinSymbol(SYMMETRY_DATA_TYPE& sym, int shiftGiven, const FixedArray<int, 3>& shift,
                               int& status);
void BuildRhombohedralAxesOperators(SYMMETRY_DATA_TYPE& sym);

}  // namespace ket
