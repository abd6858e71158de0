#include "core/refinement/diagonal_lsq_state.hpp"

namespace ket {

float CycleStartB = 0.0f;
float CycleScaleFactor = 0.0f;
int DlsqMode = 0;

}  // namespace ket
