// Naming a space group from its operator list: each operator of the full list is coded as a
// 12-digit key (rotation entries + 1, row by row, then a code for each translation component),
// the keys are sorted in decreasing order and looked up in the operator catalogue Ket.cnv, which
// lists the sorted keys of every setting of the space-group data base.
//
// Catalogue entries: a header record (columns 1-16 the symbol, then three integers of 5 columns:
// the number of keys, the space-group number and the number of basic operators), then the keys,
// five a record in 15 columns each. File order matters: the first matching entry wins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/crystal/space_group_setup.hpp"

namespace ket {

// Full path of the operator catalogue.
extern std::string CnvFilePath;

// An entry holds at most this many keys (the largest general multiplicity).
constexpr int kMaxCatalogueKeys = kMaxOperators;

// Code of a translation component: 0, 1/6, 1/4, 1/3, 1/2, 2/3, 3/4, 5/6 give 0, 6, 4, 3, 2, 7, 8,
// 9. The component is reduced into the cell and taken to the nearest 1/24 first; false (code
// 0) for any other fraction.
bool TranslationKeyCode(float t, int& code);

// Key of operator k of sym; false when a translation component has no code.
bool OperatorKey(const SYMMETRY_DATA_TYPE& sym, int k, std::int64_t& key);

// Keys of the FullOperatorCount operators of sym in decreasing order. False, with bad the number
// of the first operator whose translation has no code, when the list cannot be keyed.
bool SortedOperatorKeys(const SYMMETRY_DATA_TYPE& sym, std::vector<std::int64_t>& keys, int& bad);

// The records of one catalogue entry.
std::vector<std::string> OperatorCatalogueRecords(std::string_view symbol, const std::vector<std::int64_t>& keys,
                                                  int number, int basicCount);

// Names the operator list of SymmetryData from the catalogue: found 1 with SpaceGroupSymbol set
// (first letter upper case) when an entry matches, or when the list holds only the identity (the
// lattice letter and "1"); else found 0 and a blank symbol. An operator whose translation is no
// sixth or quarter of the cell is reported and gives found 0. A missing catalogue is reported as a
// warning; its entries with more keys than an entry can hold are reported and skipped.
void IdentifySpaceGroupSymbol(int& found);

// CnvFilePath back to its definition.
void ResetOperatorListNames();

}  // namespace ket
