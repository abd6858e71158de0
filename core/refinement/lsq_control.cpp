#include "core/refinement/lsq_control.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

int LsqDataCut = 0;
int LsqPrintLevel = -1;
float WorkingScale = 0.0f;
float WorkingOverallB = 0.0f;
float WorkingExtinction = 0.0f;
float WorkingPolarity = 0.0f;
float WorkingTwinning = 0.0f;
FixedArray<float, 5> WorkingOverallEsd;

namespace {
const StartValue kStartValues[] = {LsqDataCut,        LsqPrintLevel,   WorkingScale,    WorkingOverallB,
                                   WorkingExtinction, WorkingPolarity, WorkingTwinning, WorkingOverallEsd};
}  // namespace

void ResetLsqControl() { RestoreStartValues(kStartValues); }

}  // namespace ket
