#include "core/maps/grid_choice.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

int GridSpacingMode = 0;

namespace {
const StartValue kStartValues[] = {GridSpacingMode};
}  // namespace

void ResetGridChoice() { RestoreStartValues(kStartValues); }

}  // namespace ket
