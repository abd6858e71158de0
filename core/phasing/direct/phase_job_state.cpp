#include "core/phasing/direct/phase_job_state.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

BEST_FOM_LIST BestFomList;
int WorkingTrialNumber = 0;
float WorkingRFactor = 9999.0f;
int VldSwitch = 0;
int RunStageCode = 0;

namespace {
const StartValue kStartValues[] = {BestFomList, WorkingTrialNumber, WorkingRFactor, VldSwitch, RunStageCode};
}  // namespace

void ResetPhaseJobState() { RestoreStartValues(kStartValues); }

}  // namespace ket
