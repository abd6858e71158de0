#include "core/maps/fourier_grid.hpp"

namespace ket {

FFT_GRID_SIZE_TYPE FourierGridSize;

}  // namespace ket
