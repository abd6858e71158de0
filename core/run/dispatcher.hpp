// The job dispatcher: one table from job code (the keyword's index) to the operation of the
// subsystem that owns the job, the loop that runs the queued jobs, and the parse-run loop around
// it.
#pragma once

#include <string>

namespace ket {

// Empty: the job runs nothing by design. NotYetBuilt: the owning subsystem is not in this build;
// the job fails loudly (an "Error" box naming it, status -1). Real: the job's operation.
enum class JobKind { kEmpty, kNotYetBuilt, kReal };

// An operation gets the run status and the done flag (set by the "end" job).
using JobOperation = void (*)(int& status, int& done);

struct JobEntry {
  JobKind kind = JobKind::kEmpty;
  JobOperation run = nullptr;
};

constexpr int kJobTableSize = 80;

// The entry of a job code; codes outside 1 to 80 are empty.
JobEntry JobTableEntry(int code);
// Replaces one entry and returns the previous one (for tests and for subsystems wired later).
JobEntry ReplaceJobEntry(int code, JobEntry entry);
// Every entry back to the table the core is built with.
void ResetJobTable();

// Runs the jobs after the cursor of JobList until the "end" job, a non-zero status or the end of
// the list. status 99 after a successful data job (the next call goes on after it); on a negative
// status the rest of the list is dropped and the reflection arrays are released. Jobs past the
// end of the list count as the end.
void RunJobList(int& done, int& status);

// Parses the directive file and runs its jobs, calling RunJobList again after every successful
// data job. The file name is blanked once the list is done.
void RunParseLoop(std::string& directive_file, int& status);

// The same loop for a directive file run from the window; modes up to 2 begin with a parse.
void ParseAndRunForGui(int mode, std::string& directive_file, int& status);

}  // namespace ket
