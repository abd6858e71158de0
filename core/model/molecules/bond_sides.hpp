// The atoms on either side of every bond that lies outside rings: cutting such a bond splits its
// molecule in two, and each part is listed, beginning with the bond atom on its side. Groups made
// of rings only are listed whole. Two atoms share a list when they stay connected after some
// acyclic bond is cut, or when they belong to one ring-only group; the hydrogen-bond searches
// count bonds between atoms with these lists.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// For every bond (i, j) off rings, in list order, two entries: i and the atoms reached from i
// without passing j (depth first along lists), then the same from j. Then, for every connected
// group of more than two atoms none of whose atoms is in an entry yet, one entry of all its atoms
// in ascending order. lists: BuildNeighbourLists of the same bonds. count: entries made. A list
// without bonds gives count 0 and leaves sides as it was.
void BuildBondSideLists(const AtomArray& atoms, const NeighbourLists& lists, const BondList& bonds, int& count,
                        NeighbourLists& sides);

}  // namespace ket
