// The viewer's edits that move atoms of a model to symmetry-equivalent positions and then repair
// its bond list: assembling the fragments of a model, moving the fragments of picked atoms next
// to a target atom, and applying one operator with a lattice translation to picked atoms. All
// work in place on fractional coordinates in the current space group.
#pragma once

#include <optional>
#include <span>

#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Groups the atoms into fragments by bonds; with two or more, moves each to the image nearest to
// the fragments placed before it and replaces bonds by a new search of the moved model (the
// tolerances, angle check and limit as in SearchBonds). One fragment or none keeps its bonds.
// In every case the model then moves by the whole lattice vector that brings its centroid into
// the cell.
void AssembleFragmentsBySymmetry(AtomArray& atoms, BondList& bonds, const CELL_TYPE& cell,
                                 std::optional<bool> angle_check = std::nullopt,
                                 std::optional<float> min_tolerance = std::nullopt,
                                 std::optional<float> max_tolerance = std::nullopt,
                                 std::optional<float> angle_limit = std::nullopt);

// Moves every fragment made of selected atoms (bonds to unselected atoms do not join a fragment)
// that does not hold the target atom to its symmetry image nearest to the target, images that
// bond to it preferred. The bonds of a moved fragment are replaced by a new search of its atoms
// in CurrentCell; a fragment that stays keeps its bonds. status: 0 when a fragment moved, else 1
// (also for a model without atoms).
void MoveFragmentsNearAtom(AtomArray& atoms, BondList& bonds, std::span<const int> selected, int target, int& status);

// With count: the first count selected atoms (none for count <= 0) become R p + t + lattice, and
// their bonds are replaced by a new search of them in CurrentCell. Without count: every atom is
// transformed and the bonds are left as they are.
void TransformAtomsBySymOp(AtomArray& atoms, AffineOperator op, const LatticeShift& lattice, std::optional<int> count,
                           std::span<const int> selected, BondList& bonds);

}  // namespace ket
