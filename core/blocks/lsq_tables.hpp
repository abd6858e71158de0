// LsqStuff: the parameter tables of the least-squares refinement. Each table has one column per
// parameter owner (the atoms, then the refinement groups, then the overall parameter set) and one
// row per parameter code; the least-squares set-up fills them after every allocation.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Parameter owners: atoms + groups + the overall set, computed just before the allocation.
extern int LsqOwnerCount;

// In allocation order; c = ParameterCodeCount, n = LsqOwnerCount.
extern Array<int, 2> LsqParamTableA;   // (c, n)
extern Array<int, 3> LsqParamLinks;    // (c, 3, n)
extern Array<int> LsqOwnerStart;       // (n + 1)
extern Array<int, 2> LsqParamIndex;    // (c, n)
extern Array<int> LsqOwnerValueA;      // (n)
extern Array<int> LsqOwnerValueB;      // (n)
extern Array<int> LsqOwnerValueC;      // (n)
extern Array<int, 2> LsqParamTableB;   // (c, n)
extern Array<float, 2> LsqAtomTable;   // (c, AtomCapacity)

// Mode 1 allocates the tables that are absent (the others keep their extents) and clears all
// nine; any other mode releases them.
void AllocLsqStuff(int mode);
// Every table released and LsqOwnerCount back to its start.
void ResetLsqStuff();

}  // namespace ket
