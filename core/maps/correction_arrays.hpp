// CorrMod: two independent groups of arrays of the correction-function code.
// Group A samples the density map: for the i-th sampled grid point its shortest distance to any
// atom (over the symmetry equivalents) and the map value there, with a two-column profile table;
// sized by the number of points of the current FFT grid.
// Group B keeps per-reflection values of the working list that the least-squares passes of the
// resolution-bias correction save when a pass improves on the best result; sized by nrefl.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

extern Array<float> CorrSampleDistance;   // (N), N = nx ny nz
extern Array<float> CorrSampleDensity;    // (N)
extern Array<float, 2> CorrProfileTable;  // (N, 2)

extern Array<float, 2> RbcSavedPairsA;  // (2, nrefl)
extern Array<float, 2> RbcSavedPairsB;  // (2, nrefl)
extern Array<float> RbcSavedValues;     // (nrefl)

// Mode 1 allocates group A, mode 3 group B (what exists is kept), and clears the group just
// allocated; any other mode releases group A when CorrSampleDistance exists and group B when
// RbcSavedPairsA exists. Failures write "CorrMod Allocation Error" or "CorrMod DeAllocation
// Error" to standard output and stop the run.
void AllocCorrMod(int mode);
// Both groups released.
void ResetCorrMod();

}  // namespace ket
