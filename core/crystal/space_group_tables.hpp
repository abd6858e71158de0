#pragma once
// Constant tables from which the Hermann-Mauguin parser builds a space group: symbol alphabet,
// point-group keys, rotation lists, basic matrices, glide and screw translation codes, origin
// corrections, seminvariant rows and the centring vectors that reduce translations.

#include <span>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kPointGroupKeyCount = 45;
constexpr int kBasicMatrixCount = 36;
constexpr int kTranslationVectorCount = 35;
constexpr int kOriginShiftCodeCount = 78;
constexpr int kSeminvariantRowCount = 18;

// Token code of a symbol character: m -7, a -6, b -5, c -4, n -3, d -2, "-" -1, digits 0-6,
// "/" 7; 0 for any other character.
int SymbolAlphabet(char c);

extern const FixedArray<int, kPointGroupKeyCount> PointGroupKeys;          // key K of index X
extern const FixedArray<int, kPointGroupKeyCount> PointGroupOfKey;         // P whose rotations are listed
extern const FixedArray<int, kPointGroupKeyCount, 3> GeneratorOperators;   // (X, u), 0 none
extern const FixedArray<int, kPointGroupKeyCount> SeminvariantRowByKey;    // row W of X

// Signed rotation codes of point group P (1..31) in operator order.
std::span<const int> PointGroupOperators(int p);

// BasicMatrices(i, j, m): row i, column j of matrix m (1..36; 25..36 hexagonal).
extern const FixedArray<int, 3, 3, kBasicMatrixCount> BasicMatrices;

// PlaneCodes(letter, j, table): letter 1..6 for m a b c n d (token code + 8), direction group j,
// table 1 for families 1-3 and 2 for families 4-6; 0 where the letter is not allowed.
extern const FixedArray<int, 6, 3, 2> PlaneCodes;

// TranslationVectors(i, code): component i in 1/24 units.
extern const FixedArray<int, 3, kTranslationVectorCount> TranslationVectors;

// OriginShiftCodes(1, e) origin code Q, OriginShiftCodes(2, e) its translation code.
extern const FixedArray<int, 2, kOriginShiftCodeCount> OriginShiftCodes;

// Row W: two-digit text code (tens: vector text, units: condition text) and the three origin
// translations SeminvariantTranslations(j, c, W) in 1/192 units.
extern const FixedArray<int, kSeminvariantRowCount> SeminvariantTextCodes;
extern const FixedArray<int, 3, 3, kSeminvariantRowCount> SeminvariantTranslations;
// Vector texts (6 characters) by tens digit 1..11 and condition texts (10 characters) by units
// digit 1..7.
std::string_view SeminvariantVectorText(int n);
std::string_view SeminvariantConditionText(int n);

// CentringReductionVectors(i, v, L): component i of vector v for parser lattice L (p 1, a 2, b 3,
// c 4, f 5, i 6, r 7); all zero for p and r.
extern const FixedArray<int, 3, 4, 7> CentringReductionVectors;

}  // namespace ket
