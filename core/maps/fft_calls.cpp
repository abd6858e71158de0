#include "core/maps/fft_calls.hpp"

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

namespace {

void CheckPlan(fftwf_plan plan) {
  if (plan != nullptr) return;
  UnitWriteLine(0, "Null plan");
  FlushAllUnits();
  throw RunStopped(1);
}

}  // namespace

void ExecuteFFTPlan(const void*, const void*, const void*, fftwf_plan& plan) { fftwf_execute(plan); }
void ExecuteFFTPlan2(const void*, const void*, const void*, fftwf_plan& plan) { fftwf_execute(plan); }
void ExecuteFFTPlan3(const void*, fftwf_plan& plan) { fftwf_execute(plan); }
void ExecuteFFTPlan4(fftwf_plan& plan) { fftwf_execute(plan); }

void CreateFFTPlanC2R(fftwf_plan& plan, int nx, int ny, int nz, fftwf_complex* in, float* out, unsigned flags) {
  plan = fftwf_plan_dft_c2r_3d(nz, ny, nx, in, out, flags);
  CheckPlan(plan);
}

void CreateFFTPlanR2C(fftwf_plan& plan, int nx, int ny, int nz, float* in, fftwf_complex* out, unsigned flags) {
  plan = fftwf_plan_dft_r2c_3d(nz, ny, nx, in, out, flags);
  CheckPlan(plan);
}

void CreateFFTPlan1D(fftwf_plan& plan, int n, float* in, fftwf_complex* out, unsigned flags) {
  plan = fftwf_plan_dft_r2c_1d(n, in, out, flags);
  CheckPlan(plan);
}

void DestroyFFTPlan(fftwf_plan& plan) {
  if (plan != nullptr) fftwf_destroy_plan(plan);
  plan = nullptr;
}

}  // namespace ket
