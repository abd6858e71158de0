// The run-wide records of the main program and the starting state of a run: constant tables
// read across the core, and every setting the later steps test put to its starting value.
#pragma once

#include "core/base/services/run_values.hpp"

namespace ket {

// Once per process, before anything else: tables, constants and starting values.
void InitRunState();
// Before a run started from the window: mode 1 resets the run settings and keeps the tables and
// the values that live for the whole process; any other mode is InitRunState.
void InitRunStateForGui(int mode);

// The run values that this file defines (declared in core/base/services/run_values.hpp) back to
// their definitions: the work-file names and window settings, the start-up tables empty until
// InitRunState and the work array released.
void ResetRunStateRecords();

}  // namespace ket
