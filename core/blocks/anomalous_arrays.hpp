// MAD: the per-reflection work arrays of anomalous-dispersion data at one or more wavelengths:
// normalised amplitudes of both members of each Friedel pair, the pairing, acceptance marks, a
// table of derived values per reflection and the work arrays of a sort.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// In allocation order; n = nrefl, h = n / 2 Friedel pairs, w = WavelengthCount.
extern Array<float, 2> MadEPlus;            // (h, w)
extern Array<float, 2> MadEMinus;           // (h, w)
extern Array<int> MadReflectionCode;        // (n)
extern Array<int> MadPairCode;              // (h)
extern Array<int, 2> MadPairIndex;          // (n, w)
extern Array<int> MadAccepted;              // (n): positive accepted, -1 rejected
extern Array<float> MadSortKey;             // (n)
extern Array<int> MadSortIndex;             // (n)
extern Array<float> MadValue;               // (n)
extern Array<int> MadCode;                  // (n)
extern Array<float, 2> MadTable;            // (n, 20)

// Mode 1 allocates the arrays that are absent and clears all eleven; any other mode releases
// the block.
void AllocMAD(int mode);
// Every array of the block released.
void ResetMAD();

}  // namespace ket
