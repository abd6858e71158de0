// Symmetry operators as text: the reader of operator texts such as "-x+1/2,y,-z+1/2" into
// augmented matrices, and the canonical writer of a SymOp as lower-case text.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// One symmetry operator in fractional coordinates, x' = R x + t: twelve 4-byte reals, the
// rotation stored by columns (R11, R21, R31, R12, ...), then the translation.
struct SymOp {
  FixedArray<float, 3, 3> R;
  FixedArray<float, 3> t;
};

// Working form of the reader: a 4x4 matrix stored by columns. Rows 1-3 are the operator's
// components, columns 1-3 the coefficients of x, y, z, column 4 the constant term; row 4 is
// (0, 0, 0, 1).
using AugmentedMatrix = FixedArray<float, 4, 4>;

// Reads operators from text, beginning at the 1-based position start, into consecutive slots of
// matrices starting at slot (1-based). On return slot is the number of the last operator
// written and errors is 0 on success, otherwise 1 plus the number of invalid characters.
// The size of matrices is the capacity: an operator that would not fit ends the parse with an
// error. A zero denominator ("/0") counts as an invalid character.
void ParseSymOpText(std::string_view text, int start, int& slot, std::span<AugmentedMatrix> matrices,
                    int& errors);

// Reads one operator and brings its translation into [0, 1); status receives the error count.
void SymOpFromText(std::string_view text, SymOp& op, int* status = nullptr);
void SymOpFromTextNoStatus(std::string_view text, SymOp& op);

// Canonical text of an operator ("-x+1/2, -y, z+1/2"), built in a field of length characters.
// A piece that does not fit is left out with a message on the error unit.
void symtr3(const SymOp& op, std::string& text, int length = 40);

}  // namespace ket
