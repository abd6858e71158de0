#include "core/base/run_state_reset.hpp"

namespace ket {

void RestoreStartValues(std::span<const StartValue> values) {
  for (const StartValue& value : values) value.Restore();
}

void ResetRunState() {
  for (const RunStateReset& entry : RunStateResets()) entry.reset();
}

}  // namespace ket
