// A structure model written as a CIF: cell, radiation, symmetry, atom sites with their standard
// uncertainties, anisotropic displacement parameters and, with bonds, the bond lengths, bond
// angles and torsion angles of the model. Items the model does not know are written as "?".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Radiation types.
constexpr int kRadiationXray = 0;
constexpr int kRadiationNeutron = 1;
constexpr int kRadiationElectron = 2;

// The CIF text of a radiation: an X-ray K-alpha-1 line named when the wavelength is one of the
// Mo, Cu, Co, Fe or Cr values (to 1e-5 A), "?" for any other wavelength or none; "neutron",
// "electron"; "?" for an unknown type.
std::string RadiationName(int type, std::optional<float> wavelength = std::nullopt);

// Writes the model to the named file (replacing it), or without a name to the open unit, which
// stays open. The atoms are fractional, with species codes; the element records give the
// atom-type loop. The distances of the given bonds are replaced by those of the coordinates. A
// file that cannot be opened is reported as "Cannot open: " and its name in status, and nothing
// is written. With the cell's uncertainties, the cell is written with them, and bond lengths,
// angles and torsion angles between atoms that carry coordinate uncertainties get theirs.
void WriteCIFFile(std::optional<std::string_view> file_name, std::optional<int> unit, std::span<const float, 6> cell,
                  const AtomArray& atoms, std::string_view banner, const SPACEG_TYPE& group,
                  std::span<const ElementRecord> elements, std::optional<std::string_view> title, int radiation,
                  std::optional<float> wavelength, BondList* bonds, ERROR_TYPE& status,
                  std::optional<std::span<const float, 6>> cell_esd = std::nullopt);

}  // namespace ket
