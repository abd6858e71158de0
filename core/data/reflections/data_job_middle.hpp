// The middle of the data job, shared by the "data" job and the window's determination job: the
// space-group search (or the check of the reflection distribution) when it is asked for, the
// choice of the group, then reading and merging, the cell content, the number of strong
// reflections for phasing and the statistics by resolution shell.
#pragma once

#include <string>

namespace ket {

// The stored reflections reloaded from the work file (unique: their count) into a fresh working
// list, the FFT grid chosen for them.
void ReloadWorkingReflections(int& unique);

// From the content test up to the statistics by shell. status: negative on failure. A pending scan
// (SpaceGroupScan set after the choice) returns at once with the scan flag left set.
void DataJobMiddleSection(std::string& format, int& read_count, int& unique, int& status);

// The same for the window's actions that read or import data or redo the choice; the model file
// and the two flags are those of the directive check.
void DetermineSpaceGroupJob(std::string& format, int& read_count, int& unique, const std::string& model_file,
                            int calc_model, int refmac, int& status);

}  // namespace ket
