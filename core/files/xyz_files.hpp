// XYZ files: a line with the number of atoms, a comment line, then one line per atom with its
// element symbol and Cartesian coordinates in Angstrom (a along x, b in the xy plane). The
// format carries no bonds.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"

namespace ket {

// Reads the file on unit (positioned at its start) into atoms with fractional coordinates of
// cell, labels = the symbols as read and the element-table index in the species field. A file
// that ends before the announced count gives the atoms read; a symbol that is not one or two
// letters, or an atom line without exactly three numbers after it, is an error on that line.
void ReadXYZFile(int unit, std::span<const float, 6> cell, AtomArray& atoms, ERROR_TYPE& error);

// Writes the atoms (fractional in cell) to the named file or, without a name, to the open unit.
// The result carries "Cannot open: <name>" for a file that cannot be opened.
[[nodiscard]] ERROR_TYPE WriteXYZFile(std::optional<std::string_view> fileName, int unit, const AtomArray& atoms,
                                      std::span<const float, 6> cell, std::string_view comment);

}  // namespace ket
