// Walks over the bond graph of a model through its neighbour lists (symmetric, positive members):
// paths that use no bond twice, the smallest ring through an atom, the two sides of a bond and
// the atoms hanging together once one atom is left out. A walk marks a used bond by negating its
// member in both entries (-b in the entry of a); negative members are never walked, and the
// walks leave the lists as they found them.
//
// The walks whose depth grows with the fragment (PathExists, CollectConnectedAtoms) keep their
// own stack of open atoms and visit in the depth-first pre-order of a recursive walk, so a
// protein-size fragment needs no deep call stack.
#pragma once

#include "core/base/arrays.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// Whether a can be reached from b without using any bond twice; with a = b, whether b lies on a
// ring. Afterwards every member of every non-empty entry is positive again, including marks the
// caller set before the call (negate a bond in both entries to ask whether it lies on a ring).
void PathExists(int a, int b, NeighbourLists& lists, bool& found);
// The shortest path of at most 11 further atoms from a towards b, not through a direct bond:
// path = (a, atoms up to the one bonded to b), count its length. With a = b the smallest ring
// through a. A count of 1 means a is bonded directly to b, or no such path exists. path is grown
// to 12 entries when shorter; entries past count may hold atoms of a path found earlier.
void ShortestRingPath(int a, int b, NeighbourLists& lists, Array<int>& path, int& count);
// The shortest path of at most 11 bonds from a to b, direct bonds included: count is its number of
// bonds (1 when b is a neighbour of a, 0 when no such path reaches b or a = b) and path(1..count+1)
// its atoms from a to b; among paths of equal length the first met breadth-first in list order.
// path is grown to 12 entries when shorter.
void ShortestBondPath(int a, int b, const NeighbourLists& lists, Array<int>& path, int& count);
// Side A: atom1 of bond k and the atoms reachable from it without passing through atom2; side B
// the same from atom2. ring is true when the sides share an atom (the bond lies on a ring).
// Sides shorter than their atoms are grown.
void SplitAtBond(int k, const BondList& bonds, const NeighbourLists& lists, Array<int>& side_a, int& count_a,
                 Array<int>& side_b, int& count_b, bool& ring);
// Appends to list(count + 1 ...) the atoms reachable from start without passing through
// excluded, in depth-first pre-order, skipping atoms that appear anywhere in list. The start atom
// is not added: callers put it in first. Entries past count must not hold atom numbers. A list
// too short for the atoms found is grown (keeping its entries) instead of overrun.
void CollectConnectedAtoms(const NeighbourLists& lists, int start, int excluded, int& count, Array<int>& list);

}  // namespace ket
