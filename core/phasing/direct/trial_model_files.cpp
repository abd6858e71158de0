#include "core/phasing/direct/trial_model_files.hpp"

namespace ket {

Array<float> TrialRPercent;
int TrialRPercentListOn = 0;
std::string ModelFileExtension = "res";

}  // namespace ket
