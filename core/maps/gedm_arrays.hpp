// C_EDM: the work arrays of the G-EDM cycles of the direct-space refinement: ten per-reflection
// vectors (nreflDim each) and one map grid on the current FFT grid, indexed from 0.
// GedmVector3 is the selection flag of each reflection (1.0 chosen, 0.0 not; read as selected
// above 0.5).
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

extern Array<float> GedmVector1;
extern Array<float> GedmVector2;
extern Array<float> GedmVector3;
extern Array<float> GedmVector4;
extern Array<float> GedmVector5;
extern Array<float> GedmVector6;
extern Array<float> GedmVector7;
extern Array<float> GedmVector8;
extern Array<float> GedmVector9;
extern Array<float> GedmVector10;
extern Array<float, 3> GedmMap;  // (0:nx-1, 0:ny-1, 0:nz-1)

// Mode 1 allocates the arrays that are absent and clears all eleven; any other mode releases
// the block when GedmVector3 exists. Failures write "C_EDM Allocation Error" or "C_EDM
// DeAllocation Error" to standard output and stop the run.
void AllocC_EDM(int mode);
// Every array released.
void ResetC_EDM();

}  // namespace ket
