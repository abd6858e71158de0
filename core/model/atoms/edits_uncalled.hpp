// Model-editing operations that nothing in the system calls yet, kept beside the edits they
// belong to so that a caller finds them when it comes.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/ideal_groups.hpp"

namespace ket {

// Joins the bond lists of two ideal groups appended to one model: out (replaced) holds the
// triples of first unchanged, then those of second with both atom indices raised by offset.
// Kept for adding two groups in one edit.
void MergeBondTriples(BondTripleList& out, const BondTripleList& first, const BondTripleList& second, int offset);

// The plane (nx, ny, nz, D), n a unit normal and n.x + D = 0 on the plane, through the listed
// atoms (positions from 1) or all atoms: exactly through three, the least-squares plane through
// more, (0, 0, 0, 0) through fewer. Fractional positions are made Cartesian with CurrentCell's
// orthogonalisation matrix unless cartesian is true. Kept for the model editor's plane display.
void PlaneThroughAtoms(std::array<float, 4>& plane, const AtomArray& atoms, std::span<const int> list,
                       bool cartesian);

}  // namespace ket
