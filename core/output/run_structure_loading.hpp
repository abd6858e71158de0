// A structure file named for a step of a run (the "import" job): read through the import door and
// made the working model of the run, or appended to it when the step before was an import too.
#pragma once

#include <string_view>

namespace ket {

// Import modes of a run step.
constexpr int kLoadNewStructure = 0;
constexpr int kLoadAppendStructure = -1;

// Loads the named file by its extension; with kLoadAppendStructure its atoms join the working
// model (labels made unique). status 0 on success; -1 for a name whose extension has no type
// ("File:<name>" and "Unrecognized file type" reported); the import's non-zero status when the
// file is refused, in which case the working model stays as it was.
void LoadStructureFileForRun(std::string_view name, int& status, int mode);

}  // namespace ket
