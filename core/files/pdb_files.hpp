// Structure files in the PDB coordinate format (extensions pdb and ent): the reader of the import
// door, which takes CRYST1, SCALE1-3, ATOM, HETATM, CONECT, HELIX and SHEET and ignores every
// other record, and the writer of the export door, which writes a minimal file (HEADER, CRYST1,
// SCALE1-3, one HETATM line per atom, CONECT, END). Columns count from 1 as in the format's
// description.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Longest line the reader takes; the rest of a longer line is ignored.
constexpr int kPdbLineLength = 500;
// The cell the reader reports for a file without a complete CRYST1 record.
constexpr std::array<float, 6> kPdbMissingCell = {1.0f, 1.0f, 1.0f, 90.0f, 90.0f, 90.0f};
// The secondary-structure list grows by this many entries.
constexpr int kSecondaryStructureStep = 500;

// Residue data of one atom line.
struct PdbAtomResidue {
  char altloc = ' ';                  // column 17, upper case
  std::string residue = "   ";        // columns 18-20, left-justified; "UNK" when blank
  char chain = ' ';                   // column 22 upper case, or a letter given by the reader
  int number = 0;                     // columns 23-26
  char record = ' ';                  // column 1: A for ATOM, H for HETATM
};
using PdbResidueArray = Array<PdbAtomResidue, 1>;

// One HELIX or SHEET record.
struct SecondaryStructureEntry {
  char kind = ' ';  // H helix, S sheet strand
  char chain = ' ';
  int first = 0;
  int last = 0;
};
using SecondaryStructureList = Array<SecondaryStructureEntry, 1>;

// n = 0 releases the list; an unallocated list gets n default entries. With keep absent or true
// the first min(n, old length) entries survive; with keep false a list whose length changes is
// made anew with default entries.
void ResizeSecondaryStructureList(SecondaryStructureList& list, int n, std::optional<bool> keep = std::nullopt);
// Length of the list, 0 when it is not allocated.
int SecondaryStructureCount(const SecondaryStructureList& list);
// Grows the list by kSecondaryStructureStep entries, keeping them, when it is shorter than count.
void EnsureSecondaryStructureCapacity(SecondaryStructureList& list, int count);

// True for the cell the reader reports when the file gives none: the model's coordinates are then
// Cartesian (Angstrom) and its cell is still to be chosen.
bool PdbCellMissing(std::span<const float, 6> cell);

// Reads a PDB file from an open unit at its start. With cellSet the caller's cell stays and the
// coordinates are made fractional in it; otherwise the cell becomes that of CRYST1, or
// kPdbMissingCell without one. A complete SCALE1-3 set gives the fractional coordinates whatever
// the cell. bondsGiven is -1 when the bonds come from CONECT records (more CONECT bonds than half
// the atoms), else 0. symbol gets the space group of CRYST1 (16 characters, "P 1" without one).
// residues, and secondaryCount with secondary (only both together), receive the residue data of
// every atom and the HELIX and SHEET records; with residues the labels become
// name_residue_number_chain (name/altloc_... for an alternate location). Failures go into error:
// "Cannot read this PDB file" for a file without atom lines, "Error on reading line n of PDB file"
// for an atom line whose serial number or coordinates cannot be read.
void ReadPDBStructure(int unit, std::span<float, 6> cell, bool cellSet, AtomArray& atoms, BondList& bonds,
                      int& bondsGiven, std::string& symbol, ERROR_TYPE& error, PdbResidueArray* residues = nullptr,
                      int* secondaryCount = nullptr, SecondaryStructureList* secondary = nullptr);

// Writes atoms (fractional coordinates in cell) to the named file, or without a name to the open
// unit. The occupancy column carries occupancy x site factor. A file that cannot be opened gives
// the error "Cannot open: <name>" and nothing is written.
[[nodiscard]] ERROR_TYPE WritePDBFile(std::optional<std::string_view> name, int unit, const AtomArray& atoms,
                                      std::span<const float, 6> cell, const BondList& bonds,
                                      std::string_view symbol);

}  // namespace ket
