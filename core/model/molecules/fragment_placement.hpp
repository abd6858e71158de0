// Fragments brought in line with their model: atom copies and centres refreshed, one fragment
// moved so that its centroid lies at a chosen point, and the listing of the fragments with the
// degrees of freedom refined for each.
#pragma once

#include <optional>

#include "core/blocks/atom_basic.hpp"
#include "core/model/geometry.hpp"
#include "core/model/molecules/fragments.hpp"

namespace ket {

// For every record: its atom copies taken again from the model (element k from atom members(k)),
// centre the centroid of the members' fractional positions, orient zero. Nothing else changes.
void CopyAtomsIntoFragments(FragmentVector& fragments, const AtomArray& atoms);

// Translates the model atoms of the fragment so that their centroid lies at point (fractional).
// With update (also when absent) the record's atom copies follow and its centre becomes point;
// without, the record is left as it was. A fragment without members moves nothing.
void PlaceFragmentAt(FRAGMENT_TYPE& fragment, Position point, AtomArray& atoms,
                     std::optional<bool> update = std::nullopt);

// The list of fragments: number, refined degrees of freedom (the position and rotation entries
// above 0) and the member labels, cut at 100 characters. Nothing for an empty vector. unit:
// standard output when absent.
void PrintDOFList(const FragmentVector& fragments, const AtomArray& atoms, std::optional<int> unit = std::nullopt);

}  // namespace ket
