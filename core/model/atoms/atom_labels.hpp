// Program-made atom labels: the species symbol followed by a serial number counted per species
// (C12, O3; a peak without species is Q7), and shifted copies of atoms labelled that way.
#pragma once

#include <optional>
#include <span>

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Relabels the listed atoms (positions from 1, in list order), or every atom when no list is
// given. Listed atoms of a species continue after the highest number that the other atoms'
// labels of that symbol bear (C9A counts as 9, letter case ignored); peaks continue after the
// highest Q number.
void RelabelAtoms(AtomArray& atoms, std::optional<std::span<const int>> list = std::nullopt);

// Appends copies of the listed atoms (positions from 1, in list order), or of every atom, all
// displaced by one random shift of up to half a cell per axis and moved together into the unit
// cell (fractional coordinates), with copies of the bonds among them, and labels the copies by
// RelabelAtoms. Positions outside the model are left out. The original atoms stay as they were.
void DuplicateSelectedAtoms(AtomArray& atoms, BondList& bonds, std::optional<std::span<const int>> list = std::nullopt);

}  // namespace ket
