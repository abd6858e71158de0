#include "core/maps/fft_plans.hpp"

namespace ket {

std::array<FFT_PLAN_PAIR_TYPE, 3> FFTPlanCache;

void DestroyCachedFFTPlans() {
  for (FFT_PLAN_PAIR_TYPE& pair : FFTPlanCache) {
    if (pair.Synthesis != nullptr) fftwf_destroy_plan(pair.Synthesis);
    if (pair.Analysis != nullptr) fftwf_destroy_plan(pair.Analysis);
    pair = FFT_PLAN_PAIR_TYPE();
  }
}

}  // namespace ket
