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

}  // namespace ket
