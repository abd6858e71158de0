#include "core/run/installation_check.hpp"

#include <cstdio>
#include <string_view>
#include <vector>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"
#include "core/run/run_state_init.hpp"
#include "core/substructure/status_lock.hpp"

namespace ket {

std::string HelpPagePath;
std::string InstallationConfigPath;
std::string CifDictionaryPath;
std::string PostScriptProloguePath;
std::string RotationTablePath;
std::string EgrTablePath;
std::string MacTablePath;
std::string F12TablePath;
std::string MessagesFilePath;
std::string HelpFilePath;
std::string CnvTablePath;
std::string SymmetryDatabasePath;
std::string HistogramLibraryPath;
std::string HeteroTablePath;
std::string MutateScriptPath;
std::string AddResidueScriptPath;
std::string LoopScriptPath;

namespace {

constexpr int kTestUnit = 41;
constexpr std::string_view kProduct = "Ket";
constexpr std::string_view kHelpBase = "Kethelp";

bool CanOpen(const std::string& path) {
  UnitOpenSpec old;
  old.status = "old";
  old.action = "read";
  if (UnitOpen(kTestUnit, path, old) != iostat::kOk) return false;
  UnitClose(kTestUnit);
  return true;
}

void WriteTerminal(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void ReportError(const std::string& message) {
  int answer = 0;
  ShowErrorBox("ERROR", message, message_kind::kError, answer);
}

void TestRelease(int& status) {
  UnitOpenSpec old;
  old.status = "old";
  old.action = "read";
  int code = UnitOpen(kTestUnit, InstallationConfigPath, old);
  std::string first_line;
  if (code == iostat::kOk) code = UnitReadLine(kTestUnit, first_line);
  if (code > 0) {
    UnitClose(kTestUnit);
    ReportError(" Error " + EditI(code, 5) + " reading record #" + EditI(1, 3) + " in file " +
                InstallationConfigPath);
    status = -2;
    return;
  }
  UnitClose(kTestUnit);
  // An empty file is not a read error: it simply holds no release.
  if (first_line.substr(0, kInstallationRelease.size()) == kInstallationRelease) return;
  const std::string message =
      "In Ket.xen file the release should be " + std::string(kInstallationRelease) + " !!";
  if (GraphicsEnabled == 1) {
    ReportError(message);
  } else {
    UnitWriteLine(6, "");
    UnitWriteLine(6, " ERROR: " + message);
    UnitWriteLine(6, "");
  }
  status = -2;
}

}  // namespace

void CheckInstallation(int& status) {
  status = 0;
  const std::string directory = TrimmedText(InstallDirectory);
  // An installation whose data directory lies under "ketdir" keeps its files in "files" there.
  std::string data = directory;
  if (std::size_t at = data.rfind("ketdir"); at != std::string::npos)
    data = data.substr(0, at) + "files" + PathSeparatorChar;
  const std::string product(kProduct);
  const std::string help_base(kHelpBase);
  HelpPagePath = directory + TrimmedText(ProgramName) + ".htm";
  InstallationConfigPath = data + product + ".xen";
  SpgFilePath = data + product + ".spg";
  CifDictionaryPath = data + product + ".cif";
  PostScriptProloguePath = data + product + ".ps";
  RotationTablePath = data + product + ".rot";
  EgrTablePath = data + product + ".egr";
  MacTablePath = data + product + ".mac";
  F12TablePath = data + product + ".f12";
  MessagesFilePath = data + help_base + ".msg";
  HelpFilePath = data + help_base + ".hlp";
  CnvTablePath = data + product + ".cnv";
  SymmetryDatabasePath = data + "syminfo.lib";
  HistogramLibraryPath = data + "hist.lib";
  HeteroTablePath = data + "hetero.txt";
  MutateScriptPath = data + "mutate-res.scm";
  AddResidueScriptPath = data + "add-res.scm";
  LoopScriptPath = data + "loop.scm";

  const std::vector<const std::string*> tested{
      &HelpPagePath,           &InstallationConfigPath, &SpgFilePath,       &CifDictionaryPath,
      &PostScriptProloguePath, &GroupFileName,          &RotationTablePath, &EgrTablePath,
      &SymmetryDatabasePath,   &HistogramLibraryPath,   &HeteroTablePath,   &MacTablePath,
      &F12TablePath,           &HelpFilePath,           &CnvTablePath,      &MutateScriptPath,
      &AddResidueScriptPath,   &LoopScriptPath};
  bool any_missing = false;
  bool configuration_present = true;
  for (const std::string* path : tested) {
    const std::string name = TrimmedText(*path);
    if (CanOpen(name)) {
      if (path == &SymmetryDatabasePath) SetSyminfoFileName(name);
      continue;
    }
    if (path == &InstallationConfigPath) configuration_present = false;
    if (!any_missing) WriteTerminal("\n\n ***** ERROR *****\n Missing files:\n");
    any_missing = true;
    WriteTerminal(" " + name + "\n");
    // Without graphics a missing file is only a warning: its reader fails later if the run needs it.
    // The help page is the installation's own, so its absence is an error in any run.
    if (GraphicsEnabled == 1 || path == &HelpPagePath) {
      ReportError(" File " + name + " does not exist.");
      status = -2;
    } else {
      UnitWriteLine(6, "");
      UnitWriteLine(6, "");
      UnitWriteLine(6, " *** WARNING ***  File " + name + " does not exist.");
    }
  }
  if (any_missing) {
    int code = -1, counter = 0, stop = 0;
    UpdateRunStatusLock(code, counter, stop);
  }
  if (configuration_present) TestRelease(status);
}

namespace {
const StartValue kStartValues[] = {
    HelpPagePath,         InstallationConfigPath, CifDictionaryPath,    PostScriptProloguePath, RotationTablePath,
    EgrTablePath,         MacTablePath,           F12TablePath,         MessagesFilePath,       HelpFilePath,
    CnvTablePath,         SymmetryDatabasePath,   HistogramLibraryPath, HeteroTablePath,        MutateScriptPath,
    AddResidueScriptPath, LoopScriptPath};
}  // namespace

void ResetSupportFilePaths() { RestoreStartValues(kStartValues); }

}  // namespace ket
