// Lists of symmetry operators and small space-group routines: completing a list of generating
// operators, checking Hall and Hermann-Mauguin symbols from a file against a group's operators,
// operator and list equality, origins from a bare rotation list, texts of augmented matrices, and
// two tests on cell constants.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/arrays.hpp"
#include "core/crystal/cell_constraints.hpp"
#include "core/base/error_status.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/crystal/symop_text.hpp"

namespace ket {

// Appends to the first count operators their centrosymmetric partners (-R, t) when centroMode is
// 1, then the copies shifted by each centring vector of the lattice letter (translations of the
// copies reduced into [0,1)). The span's size is the capacity: when the result would not fit,
// status is -1 and the list and count stay as they were; otherwise status is 0.
void ExpandOperatorList(std::span<SymOp> operators, int& count, int centroMode, std::string_view letter, int& status);

// Clear, or a warning naming the Hall or Hermann-Mauguin text that names a library entry with
// other operators than the group's.
ERROR_TYPE CheckHallConsistency(const SPACEG_TYPE& group, std::string_view hallText, std::string_view symbolText);

// Translations first, then rotations, each component within 2e-4; translations not reduced.
bool OperatorsEqual(const SymOp& a, const SymOp& b);
// Equal non-zero counts and a partner in listB for every operator of listA.
bool OperatorSetsEqual(int countA, std::span<const SymOp> listA, int countB, std::span<const SymOp> listB);
// Each translation component := fmod(t + 10, 1) in single precision.
void ReduceOperatorTranslation(SymOp& op);
// Candidate origins and polar flags, then the origins kept after the centring vectors.
void FindAndReduceOrigins(SPACEG_TYPE& group);
// Bravais-lattice symbol such as "mP", "oC", "cF"; blank when crystalSystem is not 1-7.
std::string LatticeSymbol(const SPACEG_TYPE& group);

using RotationMatrix = FixedArray<float, 3, 3>;
using OriginShift = FixedArray<float, 3>;
// Permissible origin shifts (the null shift first) and polar flags of the first n rotations.
void FindAlternateOriginsFromRotations(int n, std::span<const RotationMatrix> rotations, int& count,
                                       std::vector<OriginShift>& origins, bool& polarX, bool& polarY, bool& polarZ);

// texts[i] := the operator text of matrices[i] in a field of length characters.
void OperatorMatricesToTexts(int n, std::span<const AugmentedMatrix> matrices, std::span<std::string> texts,
                             int length = 40);

// The cell fits the rhombohedral (":R") or hexagonal (":H", numbers 168-194) axes the group's
// setting needs; any cell fits other groups.
bool CellMatchesSettingAxes(const SPACEG_TYPE& group, const CellConstants& cell);
// Crystal system 1-7 that the cell's metric suggests (a hexagonal cell reports trigonal).
int GuessCrystalSystemFromCell(const CellConstants& cell);

}  // namespace ket
