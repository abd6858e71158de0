// The current crystal data of the run: the cell and space group that the structure-model code
// measures in, the tests that tell whether a data set or a model supplied them, and the setters
// through which a structure-file import makes a model's cell and space group current.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// a, b, c (Angstrom), alpha, beta, gamma (degrees) of the current cell. Zero until a data set or
// a model supplies a cell, so that HasValidCell fails.
extern FixedArray<float, 6> CurrentCell;
// The six values of CurrentCell as one cell argument.
std::span<const float, 6> CurrentCellParameters();
// Direct metric tensor of the current cell, all nine elements; recomputed with MetricTensor
// whenever the current cell changes. Zero until a cell is set.
extern Matrix33 CurrentMetricTensor;
// The record from which the current space group was last set; the structure-file writers read
// the current group from it.
extern SPACEG_TYPE CurrentSpaceGroup;
// The cell that SetDefaultCell makes current.
extern FixedArray<float, 6> DefaultCell;

// The current space-group symbol (16 characters) and the grid steps of the origin search along
// x, y, z: other names of SymmetryData.SpaceGroupSymbol and AllowedOrigins.OriginSearchDivisions,
// which the space-group set-ups write.
extern std::string& SpaceGroupSymbol;
extern FixedArray<float, 3>& OriginGridSteps;

// All six values of CurrentCell are positive.
bool HasValidCell();
// HasValidCell, and the data set has marked its cell as given (cell flag 1).
bool HasValidCellFlagged();
// The symbol, its first letter upper-cased and unprintable characters blanked, is not blank.
bool HasSpaceGroup();
// HasSpaceGroup, and the data set has marked its space group as given (space-group flag 1).
bool HasSpaceGroupFlagged();

// The 16 characters of the current symbol with the first letter upper-cased, nothing else changed.
std::string CurrentSpaceGroupText();

// CurrentCell and DefaultCell become a cubic 10 Angstrom cell.
void SetDefaultCell();
// CurrentCell takes the six values unchecked.
void SetCurrentCell(std::span<const float, 6> cell);

// Makes the record the current space group: symbol, counts, lattice, family, operators, polar
// axes, the record's permissible origins and the origin-search steps they give, and the cell
// metric of the new group. The record is not validated: an unknown lattice letter or crystal
// system leaves the previous lattice type or family code, a blank symbol the previous symbol.
void SetModelSpaceGroup(const SPACEG_TYPE& record);

// Makes the group named by symbol current through the installation's space-group list and the
// symbol parser. A blank symbol changes nothing (status 0); a symbol the list does not know
// changes nothing and gives a non-zero status.
void SetSpaceGroupBySymbol(std::string_view symbol, int* status = nullptr);

// Independent-operator count, lattice type (1 P ... 7 R) and centrosymmetric flag; the lattice's
// centring count follows (0 for an unknown type); then the operator tables are rebuilt from the
// operator texts held for the structure files, and the cell metric is brought up to date.
void SetLatticeAndCentring(int centro, int lattice, int nindep);

// The current crystal data back to their definitions.
void ResetCrystalData();

}  // namespace ket
