// Scene descriptions for a ray tracer: the model as coloured spheres joined by half-cylinders in
// the colours of their atoms, optionally the edges of the unit cell, seen as the structure viewer
// shows it (its rotation applied), with an orthographic camera down the z axis and one light.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_list.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Writes the scene of the atoms (fractional in CurrentCell, c along z) and bonds to the named
// file or the open unit. species holds one record per species number (symbol and covalent
// radius; a sphere's radius is half of it), colours one column (red, green, blue, 0 to 1) per
// species. Atoms of species 0, or of a species the list does not hold, are left out with their
// bonds. rotation is the viewer's (by columns: p' = R p). The result carries
// "Cannot open: <name>" for a file that cannot be opened.
[[nodiscard]] ERROR_TYPE WritePOVRayScene(std::optional<std::string_view> fileName, int unit, const AtomArray& atoms,
                                          const BondList& bonds, const ElementList& species,
                                          const Array<float, 2>& colours, std::span<const float, 3> cellColour,
                                          bool cellFlag, const Matrix33& rotation);

}  // namespace ket
