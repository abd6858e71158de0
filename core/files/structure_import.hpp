// The one door through which a structure file becomes the atoms of a model: the reader chosen by
// the file type, the choice among the structures of a CIF, the file's cell and space group
// reconciled with the run's, and the atoms completed in a fixed order (species, labels, bonds,
// displacement parameters, site factors, occupancies, atomic-number codes).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/structure_records.hpp"

namespace ket {

// A new cell may differ from the one in force by this fraction of each parameter.
constexpr float kImportCellTolerance = 0.01f;
// Bond searches of larger models skip the angle check and the regrouping.
constexpr int kImportFullBondSearchAtoms = 500;
// Free space around a model that arrives without a cell, wider than any bond, so that the bond
// search finds no bond between the model and its neighbours in the lattice.
constexpr float kEnclosingCellMargin = 5.0f;
// Identifier of the list dialog in which the user chooses a CIF data block.
constexpr int kCIFBlockListId = 101;

// Options of the bond search, kept between imports; every import starts them true.
struct ImportBondSearchOptions {
  bool angleCheck = true;
  bool regroup = true;
};
extern ImportBondSearchOptions ImportBondOptions;
// The data block of a CIF that the list dialog has chosen (an index of CIFBlocksWithAtoms) and
// the blocks that have atoms, in file order; used while the list dialog is open.
extern int ChosenCIFBlock;
extern Array<int> CIFBlocksWithAtoms;
void ResetStructureImportState();

// Reads the named file (type 1..9, or 0 to take it from the extension) into atoms and bonds and
// makes its cell and space group the run's where none is in force. cellRule (CIF only): true lets
// a cell with six positive parameters count as set, false wants it entered by the user too.
// status 0 on success; 1 after a failure, which is reported and leaves atoms, bonds, the cell
// and the space group as they were. A file that is read but holds no atoms empties both arrays.
void ImportStructureFile(std::string_view name, int type, AtomArray& atoms, BondList& bonds, bool cellRule, int& status);

// Appends the atoms and bonds of the named file to a model (bond atoms raised by the old count);
// the existing atoms get the species codes of their elements in the species list after the import.
void ImportAndAppendStructure(std::string_view name, AtomArray& atoms, BondList& bonds, int& status);

// The list dialog's callback: -k chooses the k-th block with atoms; 0 and positive values (the
// dialog's buttons) change nothing.
void OnCIFBlockSelected(int value);

// The block of phases (count of them) that an import takes: the first with atoms, or block 1 when
// none has any; with the main window in use and two or more blocks with atoms, the one the user
// chooses in the list dialog (Cancel keeps the preselected first one).
int ChooseCIFBlock(const CrystalPhaseVector& phases, int count);

// A model that arrives without a cell (Cartesian coordinates, Angstrom, a along x) gets an
// orthogonal cell that holds it with kEnclosingCellMargin on every side and no edge shorter than
// minimumEdge; the atoms become fractional in it. An empty model gets the cube of minimumEdge.
void EncloseModelInCell(AtomArray& atoms, float minimumEdge, std::span<float, 6> cell);

}  // namespace ket
