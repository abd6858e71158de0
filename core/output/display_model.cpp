#include "core/output/display_model.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

FixedArray<float, 3, 3> WorkingViewRotation{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
int AuxiliaryPointCount = 0;
int PackingCount = 0;

namespace {
const StartValue kStartValues[] = {WorkingViewRotation, AuxiliaryPointCount, PackingCount};
}  // namespace

void ResetDisplayModel() { RestoreStartValues(kStartValues); }

}  // namespace ket
