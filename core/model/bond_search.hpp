// The bonds of a model derived from geometry: every pair of atoms whose distance lies in one of
// the distance windows that the bond-length table gives for its two elements, and the pruning of
// bonds that make implausibly narrow angles with their neighbours. Positions are Cartesian
// (callers pass orthogonalised copies of their atoms); atoms without an element (peaks) never
// bond. Every bond made here is (i, j, distance, 0.3, 0): the order that matched is not kept.
#pragma once

#include <optional>
#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Angle limit of the narrow-angle pruning, degrees.
constexpr float kNarrowBondAngle = 55.0f;
// Angles wider than this that involve a metal are spared by the pruning: chelate rings and high
// coordination numbers make such angles normal there.
constexpr float kMetalAngleScreen = 30.0f;

// The bond test of one pair: never when the pair has no single-bond window; otherwise when
// min + lower <= distance <= max + upper for order 1, else for order 2 or 3 (tried while the
// order's maximum is positive). Window edges count as inside.
bool DistanceInBondWindows(int z1, int z2, float distance, float lower, float upper);

// Replaces bonds by the bonded pairs of the model (n < 2: bonds left as they were). Without
// groups every pair j < k is tried, j outer. With groups and a group mode other than 1, groups
// holds one group number per atom and a pair is tried only when the groups agree or either is
// below 1 (no group). With groups and the mode absent or 1, groups is a list of atoms: each
// listed atom is paired with every atom not listed up to and including itself, bond (listed,
// other). With check_angles the bonds found then go through DeleteNarrowAngleBonds.
void FindBondsByDistance(const AtomArray& atoms, BondList& bonds, std::optional<bool> check_angles = std::nullopt,
                         std::optional<float> lower_tolerance = std::nullopt,
                         std::optional<float> upper_tolerance = std::nullopt,
                         std::optional<float> angle_limit = std::nullopt, std::optional<int> print_level = std::nullopt,
                         const Array<int>* groups = nullptr, std::optional<int> group_mode = std::nullopt);

// Removes bonds that make an angle below limit (degrees) with a bond sharing an atom. A bond
// that is the same side of two narrow angles goes first; each remaining angle then loses the
// bond to the outer atom with fewer bonds (on a tie, the bond farther from its tabulated length).
// With print_level >= 1 every deletion is reported on standard output.
void DeleteNarrowAngleBonds(const AtomArray& atoms, BondList& bonds, float angle_limit,
                            std::optional<int> print_level = std::nullopt);

// The angles at centre between pairs of its neighbours that break the limits for its
// coordination number m: below 55 degrees for m = 2; outside 100..140 for 3; outside 60..150 for
// 4 and 5; below 60 for 6 or more. Fewer than two neighbours give 0.
void CountBadCoordinationAngles(int centre, std::span<const int> neighbours, const AtomArray& atoms, int& count);

}  // namespace ket
