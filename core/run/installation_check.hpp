// The support files of an installation: their full paths, built once at start-up from the data
// directory, tested for presence, and the release of the installation configuration file.
#pragma once

#include <string>

#include "core/base/services/run_values.hpp"

namespace ket {

// The release that the first line of "Ket.xen" must begin with.
constexpr std::string_view kInstallationRelease = "01.12";

// Builds the paths from InstallDirectory, tests every file and the release of "Ket.xen". status 0
// when all is well, and also when, without graphics, missing files were only warned about in the
// output file (their readers fail later if the run needs them); -2 after an error shown in a box
// or, without graphics, written to the output file. The release is tested whenever "Ket.xen" is
// present.
void CheckInstallation(int& status);

// The support-file paths back to their definitions.
void ResetSupportFilePaths();

}  // namespace ket
