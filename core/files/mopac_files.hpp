// MOPAC input files: a few header lines (keywords, title, comment), then one line per atom in
// internal coordinates (symbol, distance, flag, angle, flag, torsion, flag, three reference
// atoms) or in Cartesian coordinates (symbol, x, flag, y, flag, z, flag), up to the first blank
// line. The optimisation flags are read and ignored. Torsions follow the z-matrix convention.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"

namespace ket {

// Read the internal-coordinate form of the file on unit (positioned at its start) into atoms
// with fractional coordinates of cell, labels = the symbols and the element-table index in the
// species field. References of atoms from the fourth on must name three different earlier atoms.
void ReadMopacZMatrix(int unit, std::span<const float, 6> cell, AtomArray& atoms, ERROR_TYPE& error);
// The same for the Cartesian form.
void ReadMopacCartesian(int unit, std::span<const float, 6> cell, AtomArray& atoms, ERROR_TYPE& error);

// Writes a Cartesian PM6 input file of the atoms (fractional in cell), every coordinate flagged
// for optimisation, to the named file or the open unit. The result carries "Cannot open: <name>"
// for a file that cannot be opened.
[[nodiscard]] ERROR_TYPE WriteMopacFile(std::optional<std::string_view> fileName, int unit, std::span<const float, 6> cell,
                                        const AtomArray& atoms, std::string_view title);

}  // namespace ket
