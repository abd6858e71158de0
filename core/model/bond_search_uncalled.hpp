// Bond-search entries that no caller uses yet. Each is kept because the model's bond operations
// offer it as part of their set; the line above each says what it is for.
#pragma once

#include <optional>

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Bonds between the atoms at a given distance (a search for a known contact, such as a metal-metal
// distance, regardless of the bond-length table). Positions are fractional, distances measured
// through CurrentMetricTensor. With both elements given only pairs of those atomic numbers (either
// way round) qualify; with one, pairs of two atoms of that element; with neither, every pair.
// bonds becomes (i, j, d, 0.03, 0) for each pair i < j, in order of i then j, with |d - target| <=
// tolerance; none leaves bonds unallocated.
void BondsAtTargetDistance(const AtomArray& atoms, float target, BondList& bonds,
                           std::optional<float> tolerance = std::nullopt,
                           std::optional<int> first_element = std::nullopt,
                           std::optional<int> second_element = std::nullopt);

}  // namespace ket
