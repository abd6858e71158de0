// Existing X-H bonds set to standard lengths, and snapshots of a model's hydrogens for undoing
// hydrogen-only edits.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

constexpr int kNormalisedNoBonds = 1;
constexpr int kNormalisedNoHydrogenBond = 2;

// Moves second along the line from first so that their distance becomes distance (Cartesian).
// Coinciding points give no direction and stay.
void MoveAtomToDistance(Position first, std::span<float, 3> second, float distance);

// Moves every hydrogen of the model (fractional, in CurrentCell) along its bond to the
// NormalisedXHDistances entry of the heavy atom's group, judged on the skeleton without X-H bonds
// and with the bond kinds the model holds, and writes that length into the bond. A hydrogen on two
// heavy atoms is moved once per bond, the later bond last. status 0; kNormalisedNoBonds or
// kNormalisedNoHydrogenBond with the model unchanged.
void NormaliseHydrogenDistances(AtomArray& atoms, BondList& bonds, const CELL_TYPE& cell, int& status);

// snapshot: copies of the model's hydrogens in model order; released when there are none.
void CollectHydrogenAtoms(const AtomArray& atoms, AtomArray& snapshot);
// Writes the snapshot's records back over the model's hydrogens in model order, stopping at the
// end of either.
void RestoreHydrogenAtoms(AtomArray& atoms, const AtomArray& snapshot);

}  // namespace ket
