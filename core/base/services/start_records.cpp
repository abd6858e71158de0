#include "core/base/services/start_records.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

COMMAND_LINE_ARGS_TYPE CommandLineArgs;
WORK_PATHS_TYPE WorkPaths;
RECENT_STRUCTURES_TYPE RecentStructures;
int HiddenWindow = 0;

namespace {
const StartValue kStartValues[] = {HiddenWindow, CommandLineArgs, WorkPaths, RecentStructures};
}  // namespace

void ResetStartRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
