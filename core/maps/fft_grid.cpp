#include "core/maps/fft_grid.hpp"

namespace ket {

FFT_GRID_SIZE_TYPE FFTGridSize;

long FFTGridPointCount() {
  if (FFTGridSize.nx < 1 || FFTGridSize.ny < 1 || FFTGridSize.nz < 1) return 0;
  return static_cast<long>(FFTGridSize.nx) * FFTGridSize.ny * FFTGridSize.nz;
}

std::array<long, 3> FFTGridExtents() { return {FFTGridSize.nx, FFTGridSize.ny, FFTGridSize.nz}; }

}  // namespace ket
