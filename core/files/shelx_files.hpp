// Structure files in the SHELX instruction format (extensions ins and res): the reader of the
// import door, which acts on CELL, LATT, SYMM, SFAC, FVAR, END and the atom lines and passes over
// every other instruction, and the writer of the export door (TITL, CELL, ZERR, LATT, SYMM, SFAC,
// UNIT, the atoms and END).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Longest line the reader takes; the rest of a longer line is ignored.
constexpr int kShelxLineLength = 80;
// Most symmetry operators a file may give, the identity and the centring and inversion images
// included.
constexpr int kShelxMaxOperators = 192;

// Reads a SHELX file from an open unit at its start. Atoms get their label, the element-table index
// of their SFAC element in spcode and elem, fractional x, y, z, B (8 pi^2 U, B_eq for an
// anisotropic atom, whose U become beta values), the site occupation factor in sitefac and
// occupancy 1. Parameters tied to free variables are decoded: 10m + p gives p FV(m) and -(10m + p)
// gives p (1 - FV(m)) for m > 1, while m = 1 fixes the value p (or -p). A riding U (negative) is
// |U| times the B of the last atom with its own U. With cellSet the atoms keep their Cartesian
// positions and take the caller's cell; otherwise the caller's cell becomes that of CELL. The
// space group is the library entry with the file's operators. Errors: "No coordinates available",
// "Error on reading line n" (a free variable that FVAR does not give, an unreadable operator, an
// anisotropic atom before CELL), "Too many symmetry operators in line n".
void ReadSHELXStructure(int unit, AtomArray& atoms, std::span<float, 6> cell, bool cellSet, SPACEG_TYPE& group,
                        ERROR_TYPE& error);

// What WriteSHELXAtomLine needs besides the atom's index.
struct ShelxAtomLineContext {
  const AtomArray* atoms = nullptr;
  int sfac = 1;                         // SFAC number of the atom
  Matrix33 gstar;                       // reciprocal metric tensor of the cell
  std::array<float, 3> recip = {};      // a*, b*, c*
  int unit = 0;
};

// Writes atom index: one line "label sfac x y z 10+sof U", or for an atom with beta11 > 0 two
// lines with the six U (11 22 on the first line, ended by " =", then 33 23 13 12).
void WriteSHELXAtomLine(int index, const ShelxAtomLineContext& context);

// Writes the file. The SFAC and UNIT lines list carbon, hydrogen and then the other elements of
// the cell content; an element of an atom that the cell content lacks joins them. Every atom is
// written, each followed by the hydrogen atoms bonded to it. A file that cannot be opened gives
// "Cannot open: <name>" and nothing is written.
[[nodiscard]] ERROR_TYPE WriteSHELXFile(std::string_view name, const AtomArray& atoms, const BondList& bonds,
                                        std::span<const float, 6> cell, std::span<const float, 6> cellSU,
                                        const SPACEG_TYPE& group, float wavelength, const ElementList& elements,
                                        std::string_view title);

}  // namespace ket
