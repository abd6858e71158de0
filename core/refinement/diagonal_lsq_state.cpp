#include "core/refinement/diagonal_lsq_state.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

float CycleStartB = 0.0f;
float CycleScaleFactor = 0.0f;
int DlsqMode = 0;

namespace {
const StartValue kStartValues[] = {CycleStartB, CycleScaleFactor, DlsqMode};
}  // namespace

void ResetDiagonalLsqState() { RestoreStartValues(kStartValues); }

}  // namespace ket
