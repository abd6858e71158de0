#include "core/maps/grid_choice.hpp"

namespace ket {

int GridSpacingMode = 0;

}  // namespace ket
