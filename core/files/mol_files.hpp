// Connection-table files of the chemistry world: MDL molfiles (V2000 layout) read and written,
// Tripos mol2 files read. Both carry Cartesian coordinates in Angstrom (a along x, b in the xy
// plane) and an explicit bond list; bonds made by the readers carry the sigma 0.03.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Sigma of every bond the molfile and mol2 readers make.
constexpr float kFileBondSigma = 0.03f;
// Largest atom and bond count of the V2000 counts line.
constexpr int kMolfileCountLimit = 999;

// Reads the first molecule of the molfile on unit (positioned at its start). The Cartesian
// coordinates become fractional ones of cell; labels are the element columns and the species
// field holds the element-table index (0 for an unknown symbol). A V3000 file is refused;
// failures leave the error record set ("Error on reading line <n> of MDL MolFile").
void ReadMDLMolFile(int unit, std::span<const float, 6> cell, AtomArray& atoms, BondList& bonds, ERROR_TYPE& error);

// Reads a mol2 file: atoms in Cartesian Angstrom with labels taken from the atom types (C.ar
// gives C), bonds without order, and the cell and space group of a CRYSIN record (else a 10 A
// cubic cell and P 1). Sections are sought strictly forward: MOLECULE, ATOM, BOND, CRYSIN.
void ReadMol2File(int unit, AtomArray& atoms, BondList& bonds, SPACEG_TYPE& spacegroup, CellParameters& cell,
                  ERROR_TYPE& error);

// Writes a V2000 molfile to the named file or, without a name, to the open unit. Coordinates are
// fractional in cell; the bond orders written are derived from the geometry, the model's own are
// left alone. The banner (writing program and release) heads line 2, followed by the date.
void WriteMDLMolFile(std::optional<std::string_view> fileName, int unit, std::span<const float, 6> cell,
                     const AtomArray& atoms, const BondList& bonds, std::string_view banner, ERROR_TYPE& error);

}  // namespace ket
