// The grid of the Fourier-synthesis and translation maps, set by the Fourier synthesis, the
// translation search and the CCP4 map reader.
#pragma once

#include "core/maps/fft_grid.hpp"

namespace ket {

extern FFT_GRID_SIZE_TYPE FourierGridSize;

// FourierGridSize back to its definition.
void ResetFourierGrid();

}  // namespace ket
