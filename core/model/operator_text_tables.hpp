// Symmetry operators given as text by structure files ("-x,y+1/2,-z" rows of a CIF, SYMM cards):
// the list of texts that a reader fills, and the routine that turns it into the operator tables
// of the current space group.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kOperatorTextListLength = 80;

// The operator texts, one per operator, created by the reader that meets them (at most 192); the
// number in use is SymmetryData.OperatorCount. FillSymOpTablesFromText releases it.
extern Array<std::string> OperatorTextList;

// Rotation and translation of operators 1..OperatorCount from OperatorTextList (operator 1 stays
// the identity when fewer than two texts are in use), then the group is completed: an unset
// lattice becomes P, an unset centring count 1, the full operator count (1 + centric) x N x
// centring, the inverted copies of a centrosymmetric group, and space-group flag 2 (operators
// given). Translations are kept as written, not reduced into the cell. status: 0, or -1 when a
// character other than a sign stands before an axis letter (the operators read so far stay).
void FillSymOpTablesFromText(int& status);

// OperatorTextList back to its definition.
void ResetOperatorTextList();

}  // namespace ket
