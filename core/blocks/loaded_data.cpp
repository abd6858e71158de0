#include "core/blocks/loaded_data.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

FixedArray<int, kLoadedDataFlagCount> LoadedDataStatus;

namespace {
const StartValue kStartValues[] = {LoadedDataStatus};
}  // namespace

void ResetLoadedData() { RestoreStartValues(kStartValues); }

}  // namespace ket
