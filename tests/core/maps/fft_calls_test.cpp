#include "core/maps/fft_calls.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ket {
namespace {

// A 4 x 3 x 2 grid stored first index fastest: a plane wave along x transforms to one coefficient
// at h = 1, which proves the reversed dimension order; the inverse brings the map back (times N).
TEST(FFTStubs, GridOrderAndRoundTrip) {
  const int nx = 4, ny = 3, nz = 2, n = nx * ny * nz;
  float* map = fftwf_alloc_real(n);
  fftwf_complex* coef = fftwf_alloc_complex((nx / 2 + 1) * ny * nz);
  fftwf_plan analysis = nullptr, synthesis = nullptr;
  CreateFFTPlanR2C(analysis, nx, ny, nz, map, coef, FFTW_ESTIMATE);
  CreateFFTPlanC2R(synthesis, nx, ny, nz, coef, map, FFTW_ESTIMATE);
  std::vector<float> wave(n);
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) wave[x + nx * (y + ny * z)] = std::cos(2.0f * 3.14159265f * x / nx);
  for (int i = 0; i < n; ++i) map[i] = wave[i];
  ExecuteFFTPlan(map, coef, nullptr, analysis);
  for (int k = 0; k < (nx / 2 + 1) * ny * nz; ++k) {
    const float expected = k == 1 ? n / 2.0f : 0.0f;
    EXPECT_NEAR(coef[k][0], expected, 1e-4f) << k;
    EXPECT_NEAR(coef[k][1], 0.0f, 1e-4f) << k;
  }
  ExecuteFFTPlan3(coef, synthesis);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(map[i] / n, wave[i], 1e-5f) << i;
  DestroyFFTPlan(analysis);
  DestroyFFTPlan(synthesis);
  EXPECT_EQ(analysis, nullptr);
  fftwf_free(map);
  fftwf_free(coef);
}

}  // namespace
}  // namespace ket
