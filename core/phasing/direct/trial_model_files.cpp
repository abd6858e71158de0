#include "core/phasing/direct/trial_model_files.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

Array<float> TrialRPercent;
int TrialRPercentListOn = 0;
std::string ModelFileExtension = "res";

namespace {
const StartValue kStartValues[] = {TrialRPercent, TrialRPercentListOn, ModelFileExtension};
}  // namespace

void ResetTrialModelFiles() { RestoreStartValues(kStartValues); }

}  // namespace ket
