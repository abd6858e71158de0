#include "core/base/services/start_records.hpp"

namespace ket {

COMMAND_LINE_ARGS_TYPE CommandLineArgs;
WORK_PATHS_TYPE WorkPaths;
RECENT_STRUCTURES_TYPE RecentStructures;
int HiddenWindow = 0;

}  // namespace ket
