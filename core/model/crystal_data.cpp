#include "core/model/crystal_data.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

Matrix33 CurrentMetricTensor;

namespace {
const StartValue kStartValues[] = {CurrentMetricTensor};
}  // namespace

void ResetCrystalData() { RestoreStartValues(kStartValues); }

}  // namespace ket
