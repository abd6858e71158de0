// The support files of an installation: their full paths, built once at start-up from the data
// directory, tested for presence, and the release of the installation configuration file.
#pragma once

#include <string>

namespace ket {

// The release that the first line of "Ket.xen" must begin with.
constexpr std::string_view kInstallationRelease = "01.12";

// Full paths of the support files (bare names until the check has run). The space-group list is
// SpgFilePath (core/run/run_globals.hpp) and the group file GroupFileName.
extern std::string HelpPagePath;            // program name + ".htm", in the installation directory
extern std::string InstallationConfigPath;  // "Ket.xen"
extern std::string CifDictionaryPath;       // "Ket.cif"
extern std::string PostScriptProloguePath;  // "Ket.ps"
extern std::string RotationTablePath;       // "Ket.rot"
extern std::string EgrTablePath;            // "Ket.egr"
extern std::string MacTablePath;            // "Ket.mac"
extern std::string F12TablePath;            // "Ket.f12"
extern std::string MessagesFilePath;        // "Kethelp.msg" (not tested)
extern std::string HelpFilePath;            // "Kethelp.hlp"
extern std::string CnvTablePath;            // "Ket.cnv"
extern std::string SymmetryDatabasePath;    // "syminfo.lib"
extern std::string HistogramLibraryPath;    // "hist.lib"
extern std::string HeteroTablePath;         // "hetero.txt"
extern std::string MutateScriptPath;        // "mutate-res.scm"
extern std::string AddResidueScriptPath;    // "add-res.scm"
extern std::string LoopScriptPath;          // "loop.scm"

// Builds the paths from InstallDirectory, tests every file and the release of "Ket.xen". status 0
// when all is well, and also when, without graphics, missing files were only warned about in the
// output file (their readers fail later if the run needs them); -2 after an error shown in a box
// or, without graphics, written to the output file. The release is tested whenever "Ket.xen" is
// present.
void CheckInstallation(int& status);

}  // namespace ket
