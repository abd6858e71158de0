// The core's one-call entries to single-precision FFTW: plan creation, execution and destruction.
// The core stores its arrays with the first index running fastest, so a 3-D grid nx x ny x nz is
// planned by FFTW as nz x ny x nx.
#pragma once

#include <fftw3.h>

namespace ket {

// Execute a plan on the arrays it was created for; the array arguments are not read.
void ExecuteFFTPlan(const void* a1, const void* a2, const void* a3, fftwf_plan& plan);
void ExecuteFFTPlan2(const void* a1, const void* a2, const void* a3, fftwf_plan& plan);
void ExecuteFFTPlan3(const void* a1, fftwf_plan& plan);
void ExecuteFFTPlan4(fftwf_plan& plan);

// Plans from the complex array in to the real array out (C2R), the reverse (R2C), and a 1-D
// real-to-complex plan of length n. A plan that FFTW cannot make ends the run after "Null plan"
// on the error stream (exit status 1): the plan is never null.
void CreateFFTPlanC2R(fftwf_plan& plan, int nx, int ny, int nz, fftwf_complex* in, float* out, unsigned flags);
void CreateFFTPlanR2C(fftwf_plan& plan, int nx, int ny, int nz, float* in, fftwf_complex* out, unsigned flags);
void CreateFFTPlan1D(fftwf_plan& plan, int n, float* in, fftwf_complex* out, unsigned flags);

// Destroys the plan and clears the handle.
void DestroyFFTPlan(fftwf_plan& plan);

}  // namespace ket
