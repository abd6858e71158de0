// Whole-cell translations of fractional vectors: removing them, and packing one into the three
// digits that follow the operator number in a symmetry code (operator x 1000 + this code).
#pragma once

#include <span>

namespace ket {

// 100 (X + 5) + 10 (Y + 5) + (Z + 5) with X, Y, Z the components of t rounded to the nearest
// integer, halves away from zero: 555 for no translation. Components outside -5..+4 carry into
// the neighbouring digit; callers that print the code refuse them first.
float EncodeCellTranslation(std::span<const float, 3> t);

// Brings each component of v into -0.5..+0.5 by whole-cell steps towards zero (a component of
// exactly +-0.5 stays); t receives the steps removed, so that v on entry = v + t. A component that
// is not finite is left alone with t = 0.
void ReduceToNearestCell(std::span<float, 3> v, std::span<float, 3> t);

}  // namespace ket
