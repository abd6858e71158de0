#include "core/run/command_line.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/main_program.hpp"
#include "core/base/services/plot_commands.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/start_records.hpp"
#include "core/base/services/window_services.hpp"

namespace ket {

int TestRunFlag = 0;

namespace {

constexpr std::string_view kDirectiveExtension = ".ket";
constexpr int kMaximumConfigLines = 10008;
constexpr int kTitleLength = 80;

bool Blank(std::string_view text) { return TrimmedLength(text) == 0; }

// The reason, when known, goes on a line of its own under the code.
void WriteOpenError(int code, std::string_view what, std::string_view reason = {}) {
  UnitWriteLine(6, " *** error ***  open error, code =" + EditI(code, 5) + " file is " + TrimmedText(what));
  if (!reason.empty()) UnitWriteLine(6, " " + std::string(reason));
}

void WriteStderr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// A command line the run cannot work from: the problem and what is expected, on the terminal and
// in the run log.
void WriteUsageError(std::string_view problem) {
  const std::string program = TrimmedText(ProgramName);
  const std::vector<std::string> lines{
      " *** error ***  " + std::string(problem),
      " Usage: " + LowerCaseCopy(program) + " [DIRECTIVE_FILE[.ket] [OUTPUT_FILE]]",
      " " + program + " runs the directives of DIRECTIVE_FILE and writes its results to OUTPUT_FILE",
      " (by default the directive file's name with \".out\"); without a directive file it opens its window."};
  for (const std::string& line : lines) {
    UnitWriteLine(6, line);
    WriteStderr(line + "\n");
  }
}

// True when the directive file says "%nowindow" before its "%end" or "%continue", read as the
// pre-passes and the parser read directives.
bool AsksForNoWindow(std::string_view directive_file) {
  std::string name = TrimmedText(directive_file);
  // A name without an extension stands for the ".ket" file, as the command line reads it.
  if (!name.empty() && std::filesystem::path(name).filename().string().find('.') == std::string::npos)
    name += kDirectiveExtension;
  return !name.empty() && DirectiveFileAsksForNoWindow(name);
}

}  // namespace

void DecideGraphicsMode(std::string_view directive_file) {
  if (GuiControl.start_marker == 0 || !ActiveWindowServices().window_system_available() ||
      AsksForNoWindow(directive_file))
    GraphicsEnabled = 0;
}

void ReadCommandLine(int& status, std::string& input, std::string& output, std::string& statefile,
                     std::string& base) {
  base.clear();
  const int count = CommandLineArgs.count;
  // The program's name and at most a directive file and an output file.
  if (count > 3) {
    WriteUsageError("Too many arguments: " + std::to_string(count - 1) + " given");
    status = -2;
    return;
  }
  // Without a window nothing could be done but end at once.
  if ((count <= 1 || Blank(CommandLineArgs.args[1])) && GraphicsEnabled == 0) {
    WriteUsageError("No directive file given, and no window can be opened");
    status = -2;
    return;
  }
  input = count == 3 || count == 2 ? CommandLineArgs.args[1] : "";
  output = count == 3 ? CommandLineArgs.args[2] : "";
  for (int k = 2; k <= count && k <= kCommandLineArgsCapacity; ++k) {
    std::string argument = CommandLineArgs.args[static_cast<std::size_t>(k - 1)];
    // The window side may change directory when it hears of the project: a relative name must
    // not then point elsewhere.
    std::error_code error;
    if (k == 2 && !Blank(argument) && argument.rfind("newproj", 0) != 0) {
      std::filesystem::path absolute = std::filesystem::absolute(TrimmedText(argument), error);
      if (!error) argument = absolute.string();
    }
    SendNamedPlotRequest(k, argument);
  }
  int n = 0;
  GetDataDirectoryText(InstallDirectory, n);

  if (input.rfind("newproj", 0) == 0) {
    output.clear();
    base.clear();
    return;
  }
  GuiControl.directive_extension = std::string(kDirectiveExtension) + std::string(1, '\0') + " ";

  bool exists = false;
  if (!Blank(input)) {
    input = TrimmedText(input);
    std::string name = input.substr(input.rfind('/') == std::string::npos ? 0 : input.rfind('/') + 1);
    std::size_t length = 0;
    if (std::size_t dot = name.find('.'); dot != std::string::npos) {
      length = dot;
    } else {
      input += kDirectiveExtension;
      length = static_cast<std::size_t>(TrimmedLength(name));
    }
    base = name.substr(0, length);
    UnitOpenSpec old;
    old.status = "old";
    old.action = "read";
    old.regular_file = true;
    std::string reason;
    if (int code = UnitOpen(5, input, old, &reason); code != iostat::kOk) {
      status = -2;
      WriteOpenError(code, input, reason);
      WriteStderr("       ******** Error ******** \n       Open error, code =" + EditI(code, 5) +
                  "\n       file is " + input + "\n       " + reason + "\n       *********************** \n\n");
    } else {
      exists = true;
      UnitClose(5);
    }
    if (output.rfind("%test", 0) == 0) {
      TestRunFlag = 1;
      output.clear();
    }
    if (Blank(output)) output = base + ".out";
    statefile = base + ".bin";
  }
  if (Blank(output) && !Blank(base)) output = TrimmedText(base) + ".out";
  if (status < 0) return;

  if (TestRunFlag == 0 && !Blank(output)) {
    output = TrimmedText(output);
    std::error_code error;
    if (exists && std::filesystem::equivalent(output, input, error)) {
      // Opening it for writing would destroy the directives before they are read.
      status = -1;
      WriteOpenError(iostat::kCannotOpen, output);
    } else {
      const std::string run_log = UnitFileName(6);
      UnitClose(6);
      UnitOpenSpec how;
      how.status = "unknown";
      how.action = "write";
      std::string reason;
      if (int code = UnitOpen(6, output, how, &reason); code != iostat::kOk) {
        status = -1;
        // The run log keeps the listing, so the failure is written somewhere the user looks.
        UnitOpenSpec append;
        append.action = "write";
        append.position = "append";
        if (!run_log.empty()) UnitOpen(6, run_log, append);
        WriteOpenError(code, output, reason);
      }
    }
  }
  if (exists && GuiControl.no_configuration != 1) UpdateConfigurationFile(input, output);
  WorkFileNames(14) = FitText(input, kWorkFileNameLength);
  WorkFileNames(15) = FitText(output, kWorkFileNameLength);
}

void UpdateConfigurationFile(std::string_view input, std::string_view output) {
  std::size_t p = input.find(kDirectiveExtension);
  if (p == std::string_view::npos) p = input.find(UpperCaseCopy(kDirectiveExtension));
  WriteProjectLines(p == std::string_view::npos ? "" : input.substr(0, p), output);
}

void WriteProjectLines(std::string_view last_directive, std::string_view output) {
  const std::string path = TrimmedText(WorkPaths.config_file);
  std::vector<std::string> lines;
  if (path.empty() || !ReadTextLines(path, lines, kMaximumConfigLines)) {
    WriteOpenError(iostat::kCannotOpen, WorkPaths.config_file);
    return;
  }
  std::string directory;
  int n = 0, status = 0;
  GetCurrentDirectoryText(directory, n, status);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    switch (i + 1) {
      case 2:
        lines[i] = WorkPaths.config_dir;
        break;
      case 6:
        lines[i] = directory;
        WorkPaths.working_dir = directory;
        break;
      case 7:
        lines[i] = last_directive;
        break;
      case 8:
        lines[i] = output;
        break;
      default:
        break;
    }
  }
  for (std::string& line : lines) line = TrimmedText(line);
  if (!ReplaceTextFile(path, lines)) WriteOpenError(iostat::kCannotOpen, path);
}

void OpenStartupWindow() {
  if (GraphicsEnabled == 0) return;
  PlotPointsX(1) = RequestedWindowWidth;
  PlotPointsY(1) = RequestedWindowHeight;
  PlotPointsX(2) = 0;
  PlotPointsX(3) = 1;
  std::string title = JobTitle;
  int length = 0;
  TidyText(title, length);
  title = FitText("  " + TrimmedText(ProgramName) + ": " + title, kTitleLength);
  int n = 0;
  OpenGuiWindow(title, n);
  if (n < 0) {
    GraphicsEnabled = 0;
    DebugOutput = 1;
    std::string box =
        "\n *******************************************\n *    The Display cannot be accessed !!!   *\n"
        " *                                         *\n *  Program will go on without graphics    *\n";
    if (WorkFileNames(14).rfind('.', 0) == 0) box += " * only if a input file has been supplied  *\n";
    box += " *******************************************\n\n";
    WriteStderr(box);
    return;
  }
  PlotCharWidth = static_cast<float>(PlotPointsX(2));
  PlotCharHeight = static_cast<float>(PlotPointsY(2));
  GuiControl.background_mode = PlotPointsY(8);
  GuiControl.foreground_mode = 1 - PlotPointsY(8);
  GuiControl.draw_style = PlotPointsX(8);
  GuiControl.labels_on = PlotPointsX(7);
  RequestedWindowWidth = PlotPointsX(1);
  RequestedWindowHeight = PlotPointsY(1);
  GuiSessionState = 1;
  FullWindowPlotArea = {1, 1, PlotPointsX(1), PlotPointsY(1)};
}

namespace {
const StartValue kStartValues[] = {TestRunFlag};
}  // namespace

void ResetCommandLineFlags() { RestoreStartValues(kStartValues); }

}  // namespace ket
