#include "core/maps/fourier_grid.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

FFT_GRID_SIZE_TYPE FourierGridSize;

namespace {
const StartValue kStartValues[] = {FourierGridSize};
}  // namespace

void ResetFourierGrid() { RestoreStartValues(kStartValues); }

}  // namespace ket
