#include "core/run/core_main.hpp"

#include <cstdio>
#include <string>

#include "core/base/io_units.hpp"
#include "core/base/text.hpp"
#include "core/run/bridge.hpp"
#include "core/run/command_line.hpp"
#include "core/run/installation_check.hpp"
#include "core/run/plot_commands.hpp"
#include "core/run/run_globals.hpp"
#include "core/run/run_state_init.hpp"
#include "core/run/start_records.hpp"

namespace ket {

namespace {

constexpr std::size_t kPathLength = 256;

void WriteStderr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// Ten groups of a blank and the program name padded to 7 characters.
std::string DefaultJobTitle() {
  std::string group = " " + TrimmedCopy(ProgramName);
  group.resize(8, ' ');
  std::string title;
  for (int i = 0; i < 10; ++i) title += group;
  return title;
}

int EndOfRun(int status, std::string_view base) {
  const std::string name = TrimmedCopy(ProgramName);
  const std::string banner =
      status >= 0 ? name + " ends OK " + "on: " + std::string(base) : name + " ends in error";
  if (GuiSessionState == 0 || UnattendedMode == 1)
    WriteStderr("   " + banner + (status < 0 ? ": check output file or " + name + ".log" : "") + "\n");
  UnitWriteLine(6, "");
  UnitWriteLine(6, "");
  UnitWriteLine(6, " " + banner);
  UnitClose(6);
  EndRun(1);
  return status;
}

}  // namespace

void StartCoreWithPath(std::string_view path) {
  GroupFileName = TrimmedCopy(path.substr(0, std::min(path.size(), kPathLength)));
  std::string connected = UnitFileName(6);
  std::string last =
      connected.substr(connected.rfind('/') == std::string::npos ? 0 : connected.rfind('/') + 1);
  if (!connected.empty() && last == TrimmedCopy(WorkFileNames(15))) {
    UnitWriteLine(6, "");
    UnitWriteLine(6, " Default Group File set to:");
    UnitWriteLine(6, "        " + GroupFileName);
    UnitWriteLine(6, "");
  }
}

void ReportNoGraphics() {
  WriteStderr("\n " + TrimmedCopy(ProgramName) +
              " will go on without graphics.  \n Results will be written in the file   \n" + "         " +
              TrimmedCopy(WorkFileNames(15)) + "\n\n");
}

int CoreMainProgram() {
  IsWindowsSystem();
  InitGuiSide();
  PathSeparatorChar = '/';
  std::string config_directory;
  if (CheckConfigDirectory(config_directory) != 0) FatalStop("Program cannot start");
  UnitOpenSpec log;
  log.status = "unknown";
  log.action = "write";
  if (UnitOpen(6, config_directory + PathSeparatorChar + TrimmedCopy(ProgramName) + ".log", log) !=
      iostat::kOk)
    FatalStop("Program cannot start");
  InitRunState();
  // Everything that behaves differently with a window comes after this.
  DecideGraphicsMode(CommandLineArgs.count >= 2 ? CommandLineArgs.args[1] : "");

  int status = 0;
  std::string input, output, statefile, base;
  ReadCommandLine(status, input, output, statefile, base);
  if (status < 0) return EndOfRun(status, base);
  JobTitle = DefaultJobTitle();
  CheckInstallation(status);
  if (status < 0) return EndOfRun(status, base);

  if (GraphicsEnabled == 0) {
    GuiSessionState = 0;
    TextConsoleFlag = 1;
    ReportNoGraphics();
  } else {
    OpenStartupWindow();
  }
  if (!input.empty() && input.rfind("newproj", 0) != 0) {
    int answer = 0;
    ShowErrorBox("Error",
                 "The directives of " + input + " cannot be run: this build has no directive parser.",
                 message_kind::kError, answer);
    status = -1;
  }
  return EndOfRun(status, base);
}

}  // namespace ket
