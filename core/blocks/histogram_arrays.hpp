// HistoStuff: the per-reflection arrays with which the phasing code matches the distribution of
// a quantity to a target: sort it, cut equal-population bins and map it bin by bin, writing the
// mapped values back in reflection order. Used with native data only; the two pair arrays exist
// only while the reflection list holds generated reflections (numbgen > 0).
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

extern Array<float> HistoValues;        // (n): the quantity, overwritten by the matched values
extern Array<float, 2> HistoSortTable;  // (4, n): quantity, reflection number, work, matched value
extern Array<float, 2> HistoPairsA;     // (2, n): (quantity, reflection number) sorted by quantity
extern Array<float, 2> HistoPairsB;     // (2, n): (mapped value, reflection number), reflection order

// Acts only while DataKind is 0. Mode 1 allocates with n = nreflDim what is due and absent and
// clears what is due; any other mode releases the allocated pairs. Failures write "HistoStuff
// Allocation error " to the listing unit, or "HistoStuff DeAllocation Error" to standard output,
// and stop the run.
void AllocHistoStuff(int mode);
// Both pairs released.
void ResetHistoStuff();

}  // namespace ket
