#include "core/run/core_main.hpp"

#include <cstdio>
#include <string>

#include "core/model/bond_table.hpp"
#include "core/crystal/element_table.hpp"
#include "core/base/io/file_util.hpp"
#include "core/blocks/histogram_arrays.hpp"
#include "core/maps/map_grids.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/base/run_timers.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/base/text/text.hpp"
#include "core/files/cif_tags.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/maps/fft_plans.hpp"
#include "core/refinement/greek_letters.hpp"
#include "core/base/services/banners.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/command_line.hpp"
#include "core/run/directives.hpp"
#include "core/run/dispatcher.hpp"
#include "core/run/installation_check.hpp"
#include "core/run/main_program.hpp"
#include "core/base/services/plot_commands.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"
#include "core/run/run_reports.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/start_records.hpp"
#include "core/run/window_stubs.hpp"
#include "core/substructure/status_lock.hpp"

namespace ket {

namespace {

constexpr int kSavedStateUnit = 30;
constexpr int kNotesUnit = 37;

void WriteStderr(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool IsNewProject(const std::string& input) { return input.rfind("newproj", 0) == 0; }

// After the jobs: a window takes over; without one, a model left in memory would need the
// end-of-window-run step, which is not in this build.
void AfterRun(int& status) {
  if (GuiSessionState != 0) {
    if (RunToolbarShown != 0) SetRunStatus(-1, " ");
    int command = 0;
    WaitForUserCommand(UnattendedMode, command);
    status = command;
    return;
  }
  if (LoadedDataStatus(data_flag::kAtomModel) != 0)
    UnitWriteLine(OutputUnit, " Warning: the model of this run is not saved: saving a run is not available in this build");
}

}  // namespace

void StartCoreWithPath(std::string_view path) {
  GroupFileName = TrimmedText(path);
  std::string connected = UnitFileName(6);
  const std::size_t slash = connected.find_last_of("/\\");
  const std::string last = connected.substr(slash == std::string::npos ? 0 : slash + 1);
  if (!connected.empty() && last == TrimmedText(WorkFileNames(15))) {
    UnitWriteLine(6, "");
    UnitWriteLine(6, " Default Group File set to:");
    UnitWriteLine(6, "        " + GroupFileName);
    UnitWriteLine(6, "");
  }
}

void ReportNoGraphics() {
  WriteStderr("\n " + TrimmedText(ProgramName) +
              " will go on without graphics.  \n Results will be written in the file   \n" + "         " +
              TrimmedText(WorkFileNames(15)) + "\n\n");
}

std::string EndBannerText(int status) {
  const std::string name = TrimmedText(ProgramName);
  if (status < 0) return name + " ends in error";
  // The base name: entry 1 up to its first ".", cut before a procedure suffix.
  return name + " ends OK " + "on: " + WorkBaseName();
}

int EndOfRun(int status) {
  const std::string name = TrimmedText(ProgramName);
  RunBannerText = EndBannerText(status);
  if (SolveTarget != 0) {
    int code = status < 0 ? -1 : 0;
    int stop = 0;
    UpdateRunStatusLock(code, FragmentTrialCount, stop);
  }
  if (status != -2) {
    int length = static_cast<int>(RunBannerText.size());
    EndRunLog(RunBannerText, length);
  }
  UnitClose(kSavedStateUnit);
  if (GuiSessionState == 0 || UnattendedMode == 1)
    WriteStderr("   " + RunBannerText + (status < 0 ? ": check output file or " + name + ".log" : "") + "\n");
  UnitClose(kNotesUnit);

  RunState = 2;
  TimerStack.depth = 1;
  CPUTIME(name, 1);
  float elapsed = 0.0f;
  std::string elapsed_line(80, ' ');
  ElapsedClockTimeB(2, elapsed, name, elapsed_line);

  bool written = UnitWriteLine(6, TrimmedText(elapsed_line)) == iostat::kOk && UnitWriteLine(6, "") == iostat::kOk &&
                 UnitWriteLine(6, "") == iostat::kOk && UnitWriteLine(6, " " + RunBannerText) == iostat::kOk;
  if (written) {
    DestroyCachedFFTPlans();
    AllocMappa(kRelease);
    AllocRiflessi(kRelease);
    AllocHistoStuff(kRelease);
    written = UnitClose(6) == iostat::kOk;
  }
  if (!written && status >= 0) {
    // The results of the run are not where the user will look for them.
    WriteStderr("   " + name + ": the output file " + TrimmedText(WorkFileNames(15)) + " could not be written\n");
    status = -1;
  }
  EndRun(1);
  return status;
}

int CoreMainProgram() {
  ResumeFromSavedState = 0;
  IsWindowsSystem();
  InitGuiSide();
  InitGreekLetterCodes();
  PathSeparatorChar = IsWindowsSystem() != 0 ? '\\' : '/';

  std::string config_directory;
  if (CheckConfigDirectory(config_directory) != 0) FatalStop("Program cannot start");
  UnitOpenSpec log;
  log.status = "unknown";
  log.action = "write";
  if (UnitOpen(6, TrimmedText(config_directory) + PathSeparatorChar + TrimmedText(ProgramName) + ".log", log) !=
      iostat::kOk)
    FatalStop("Program cannot start");

  ResetDirectRecord();
  InitCIFTagTable();
  float elapsed = 0.0f;
  std::string clock_text;
  ElapsedClockTimeB(1, elapsed, "", clock_text);
  InitRunState();
  RunBannerText = TrimmedText(ProgramName) + " starts";
  CPUTIME0();
  CPUTIME0();

  // Whether this run may have a window is settled before anything that behaves differently with
  // one (the command line's hand-over to the window, the installation check's boxes).
  DecideGraphicsMode(CommandLineArgs.count >= 2 ? CommandLineArgs.args[1] : "");

  int status = 0;
  std::string input, output, statefile, structure;
  ReadCommandLine(status, input, output, statefile, structure);
  if (status < 0) {
    int code = -1, value = 0, stop = 0;
    UpdateRunStatusLock(code, value, stop);
    return EndOfRun(status);
  }
  JobTitle = DefaultJobTitle();
  CheckInstallation(status);
  if (status < 0) return EndOfRun(status);
  // The element table and the species reader both read the installed configuration file.
  XenFilePath = InstallationConfigPath;
  ReadElementTable(InstallationConfigPath);
  FillBondLengthTable();

  input = TrimmedText(input);
  if (TrimmedText(structure).empty()) {
    RunBannerText = "New Project";
  } else {
    ShelxInputFlag = IsShelxInput(input) ? 1 : 0;
    DeriveWorkFileNamesFromStructure(structure, input);
    if (!input.empty() && ShelxInputFlag == 0) {
      DeriveWorkFileNames(input, status);
      StoreRecentStructures();
    }
    DeriveOutputFileName(structure, output);
  }
  // Eight-word entries: 64 to a block of the reflection work file.
  SetWorkRecordWords(8);

  if (!input.empty() && !IsNewProject(input)) {
    JobTitle = FitText(RunBannerText, kJobTitleLength);
    if (ShelxInputFlag == 1) {
      int answer = 0;
      ShowErrorBox("Error", "SHELX input (" + input + ") is not available in this build", message_kind::kError, answer);
      status = -1;
    } else {
      ReadWindowDirectivesForGui(input, RequestedWindowWidth, RequestedWindowHeight, status);
    }
    if (status < 0) return EndOfRun(status);
  }

  if (GuiControl.start_marker == 0) GraphicsEnabled = 0;
  if (GraphicsEnabled == 0) {
    GuiSessionState = 0;
    TextConsoleFlag = 1;
    ReportNoGraphics();
  } else {
    OpenStartupWindow();
    if (!input.empty() && GraphicsEnabled == 1) {
      SetWindowTitle(JobTitle);
      EnableMainToolbar(1);
    }
  }

  if (!input.empty() && !IsNewProject(input)) RunParseLoop(input, status);
  AfterRun(status);
  return EndOfRun(status);
}

}  // namespace ket
