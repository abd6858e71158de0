// Stand-alone forms of tests that bond-order assignment and the alternation carry out inline.
// Nothing calls them yet; they are kept for callers that want one test on its own (a model
// editor asking whether one bond may be double, a listing of a system's score).
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// The geometry test of one bond (Cartesian atoms): 0 when both atoms have one neighbour, 1 when
// either has four or more or the geometry excludes a multiple bond, 2 when it allows one.
int MultipleBondGeometry(const AtomArray& cartesian, const BOND_TYPE& bond, const NeighbourLists& lists);
// The alternation's score summed over all the bonds: 8 per C=C, 6 per C=N double bond of the
// alternation.
float ConjugationScore(const BondList& bonds, const Array<int>& atomic_numbers);

}  // namespace ket
