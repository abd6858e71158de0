// Cell constants fixed by the crystal system, refinement codes of the cell, and the symmetry of
// a space group as SHELX LATT/SYMM cards and as CIF items.
#pragma once

#include <span>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/crystal/space_group_record.hpp"

namespace ket {

// a, b, c (Angstrom), alpha, beta, gamma (degrees).
using CellConstants = FixedArray<float, 6>;

// The seven crystal-system names, 12 characters each, indexed by crystalSystem 1 to 7.
extern const FixedArray<std::string_view, 7> CrystalSystemTable;

// Sets the constants that the group's crystal system fixes.
void ApplyCellConstraints(const SPACEG_TYPE& group, CellConstants& cell);
// The same from a crystal-system code; a monoclinic unique axis comes from the second operator
// of operators, or without one (an empty list) from the first positive angle.
void ApplyCellConstraintsBySystem(int crystalSystem, CellConstants& cell, std::span<const SymOp> operators = {});
// Refinement codes per constant: 0 free, -1 equal to a (edges) or alpha (angles), -90 and -120
// fixed angles. status is 1 for a trigonal cell on neither hexagonal nor rhombohedral axes.
void CellConstraintCodes(const SPACEG_TYPE& group, const CellConstants& cell, FixedArray<int, 6>& codes, int& status);
// |a-c| + |b-c| + |alpha-gamma| + |beta-gamma| < tolerance (rhombohedral axes).
bool CellHasEqualAxesAndAngles(const CellConstants& cell, float tolerance);
// |a-b| + |alpha-90| + |beta-90| + |gamma-120| < tolerance.
bool CellIsHexagonal(const CellConstants& cell, float tolerance);

void WriteLattSymmCards(const SPACEG_TYPE& group, int unit);
void WriteCifSymmetry(const SPACEG_TYPE& group, int unit);

}  // namespace ket
