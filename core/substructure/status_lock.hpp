// The one-line status file through which a substructure run tells programs outside it how it
// stands, and the stop file through which they ask it to stop.
#pragma once

#include <string>

namespace ket {

// Substructure trials written so far in this run.
extern int FragmentTrialCount;

// Name of the status file: the configuration directory, the separator and "vellano1.lock".
std::string RunStatusFileName();
// Name of the stop file: the ".bin" work-file name with "stop" in place of "bin"; "stop" when
// that name holds no ".bin".
std::string StopFileName();

// Replaces the status file by one record (status and value, I5 each) and looks for the stop
// file: stop = 1 when it was there (it is then removed), else 0. A status file that cannot be
// written is reported on the output unit; the stop check happens in any case.
void UpdateRunStatusLock(int& status, int& value, int& stop);

// FragmentTrialCount back to its definition.
void ResetStatusLock();

}  // namespace ket
