// The cached plans of the map FFTs: three pairs of single-precision plans (a synthesis and an
// analysis plan each), bound to the grids of the map block when they were made.
#pragma once

#include <array>

#include <fftw3.h>

namespace ket {

struct FFT_PLAN_PAIR_TYPE {
  fftwf_plan Synthesis = nullptr;  // coefficient grid to real map
  fftwf_plan Analysis = nullptr;   // real map to coefficient grid
};
extern std::array<FFT_PLAN_PAIR_TYPE, 3> FFTPlanCache;

// Destroys every plan that exists and clears all six handles, so that the next
// FFT makes its plans for the grids as they are now.
void DestroyCachedFFTPlans();

}  // namespace ket
