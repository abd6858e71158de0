// The bonded neighbours of every working atom, tabulated from the geometry copy of the bond list,
// so that the geometry calculation finds the donor of a hydrogen and the bond chains between two
// atoms, and the hydrogen placement walks the bonds of an atom.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/atomi.hpp"

namespace ket {

// Neighbours kept per atom, and rows of a column of the table.
constexpr int kMaxBondedNeighbours = 10;
constexpr int kBondedNeighbourRows = 12;

// The geometry copy of the bond list (count in entry 1, bond k in entries 3k - 1 .. 3k + 1: first
// atom, second atom, flag; a negative flag marks an entry that is not a bond). The geometry job
// copies the model's bonds into it before a calculation that reads it.
inline Array<int>& WorkingBondList = NewBondList;

// (kBondedNeighbourRows, AtomCapacity): in the column of atom a, row 1 holds a once it has a bond
// (0 otherwise), row 2 the number of neighbours, rows 3 on the neighbours in ascending order.
extern Array<int, 2> BondedNeighbourTable;

// Rebuilds the table from WorkingBondList, bond by bond in list order: a bond is skipped when its
// flag is negative or when either atom already has kMaxBondedNeighbours neighbours (so neither
// atom gets it). A neighbour named twice is stored twice. group: every caller passes 0 (all bonds).
void BuildBondedNeighbourTable(int& group);

void ResetBondedNeighbourTable();

}  // namespace ket
