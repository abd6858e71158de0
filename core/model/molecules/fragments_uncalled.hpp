// Fragment and torsion entries that no caller uses yet; the line above each says what it is for.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/model/molecules/torsion_rotations.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// For rotations named without their moved atoms (a directive giving only the axis): every record
// with nmov 0 gets the atoms of the smaller side of its axis, that of the second axis atom on
// ties, in walk order. No ring or linearity test is made; other records stay.
void CompleteRotationSides(const NeighbourLists& lists, RotationVector& rotations, int natoms);

// A check that two ways of setting up the rotations of one model agree: a warning when the sizes
// differ, else a warning and the listing line of every rotation of a that no rotation of b
// matches (b's axis atoms among a's and b's moved atoms among a's). unit: standard output when
// absent.
void CompareRotationSets(const RotationVector& a, const RotationVector& b, std::span<const std::string> labels,
                         std::optional<int> unit = std::nullopt);

}  // namespace ket
