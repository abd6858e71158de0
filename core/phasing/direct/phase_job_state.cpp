#include "core/phasing/direct/phase_job_state.hpp"

namespace ket {

BEST_FOM_LIST BestFomList;
int WorkingTrialNumber = 0;
float WorkingRFactor = 9999.0f;
int VldSwitch = 0;
int RunStageCode = 0;

}  // namespace ket
