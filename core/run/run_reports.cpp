#include "core/run/run_reports.hpp"

#include <vector>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/run_timers.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/command_line.hpp"
#include "core/run/directives.hpp"
#include "core/run/main_program.hpp"
#include "core/base/services/plot_commands.hpp"
#include "core/base/services/platform_services.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/base/services/start_records.hpp"
#include "core/run/window_stubs.hpp"

namespace ket {

std::string RunEndStamp;
std::string PanelBanner;
std::array<int, 7> ConfigLine12Settings{};
std::array<int, 4> ConfigLine13Settings{};

namespace {

constexpr std::size_t kMaximumConfigLines = 10000;
constexpr int kFirstRecentLine = 14;
constexpr int kRecentLines = 5;

std::string ClockText() {
  std::string text;
  int length = 0;
  TimeText(text, length);
  return text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
}

// Reads the integers of a configuration line into values and gives the line back in I5 form.
template <std::size_t N>
std::string ReadIntegerLine(const std::string& line, std::array<int, N>& values) {
  std::string text = line;
  std::array<float, kReadNumbersCount> reals{};
  std::array<int, kReadNumbersCount> integers{};
  int count = 0, request = static_cast<int>(N);
  ReadNumbersFromText(text, reals, integers, count, request);
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    values[i] = integers[i];
    out += EditI(values[i], 5);
  }
  return out;
}

void WriteConfigError() {
  UnitWriteLine(OutputUnit, " *** error ***  open error, code =" + EditI(iostat::kCannotOpen, 5) + " file is " +
                                TrimmedText(WorkPaths.config_file));
}

}  // namespace

void StartRunLog() {
  if (GraphicsEnabled == 0 || JobList.cursor < 1) return;
  if (JobList.cursor == 1) {
    const std::string clock = ClockText();
    const std::string name = WorkNameBeforeBin();
    const std::string program = TrimmedText(ProgramName);
    PanelBanner = (clock.empty() ? "" : clock + "\n") + program + " starts on: \n" + name;
    MessageTitle = program + " starts on: " + name;
    SetProgressText(MessageTitle);
  }
  // The command list of the trial-progress panel belongs to the phasing panel of the window.
}

void StampRunEnd() {
  std::string date(28, ' ');
  int n = 0;
  DateText(date, n);
  RunEndStamp = FitText(TrimmedText(date.substr(0, static_cast<std::size_t>(std::max(n, 0)))) + " " +
                            TrimmedText(ProgramName) + " ends",
                        60);
}

void EndRunLog(std::string& text, int& length) {
  StampRunEnd();
  const std::string clock = FitText(ClockText(), 12);
  text = clock + text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
  length += 12;
}

void StoreProjectInConfig(int kind, std::string_view name, std::string_view text) {
  if (GuiControl.no_configuration == 1) return;
  const std::string full = TrimmedText(name);
  std::size_t at = std::string::npos;
  if (kind == 1) {
    at = full.find(".ket");
    if (at == std::string::npos) at = full.find(".KET");
  } else {
    at = full.find(".bin");
  }
  WriteProjectLines(at == std::string::npos ? full : full.substr(0, at), TrimmedText(text));
}

void StoreRecentStructures() {
  if (GuiControl.no_configuration == 1) return;
  if (WorkFileNames(1).rfind(".bin", 0) == 0) return;
  const std::string path = TrimmedText(WorkPaths.config_file);
  std::vector<std::string> lines;
  if (path.empty() || !ReadTextLines(path, lines, kMaximumConfigLines)) {
    WriteConfigError();
    return;
  }
  if (lines.size() < static_cast<std::size_t>(kFirstRecentLine - 1)) lines.resize(kFirstRecentLine - 1);
  lines[11] = ReadIntegerLine(lines[11], ConfigLine12Settings);
  lines[12] = ReadIntegerLine(lines[12], ConfigLine13Settings);

  std::string directory = lines.size() >= 6 ? TrimmedText(lines[5]) : std::string();
  if (!directory.empty() && directory.back() != PathSeparatorChar) directory += PathSeparatorChar;
  const std::string current = directory + TrimmedText(WorkFileNames(1));

  std::vector<std::string> recent{current};
  for (int line = kFirstRecentLine; line < kFirstRecentLine + kRecentLines; ++line) {
    if (static_cast<std::size_t>(line) > lines.size()) break;
    const std::string old = TrimmedText(lines[static_cast<std::size_t>(line - 1)]);
    if (old.size() < 2 || old[0] == '#' || old == current) continue;
    if (recent.size() < static_cast<std::size_t>(kRecentLines)) recent.push_back(old);
  }
  if (lines.size() < static_cast<std::size_t>(kFirstRecentLine + kRecentLines - 1))
    lines.resize(kFirstRecentLine + kRecentLines - 1);
  RecentStructures = {};
  for (int slot = 0; slot < kRecentLines; ++slot) {
    std::string& line = lines[static_cast<std::size_t>(kFirstRecentLine - 1 + slot)];
    if (static_cast<std::size_t>(slot) < recent.size()) {
      line = recent[static_cast<std::size_t>(slot)];
      RecentStructures.names[static_cast<std::size_t>(slot)] = line;
      ++RecentStructures.count;
    } else {
      line = "#" + std::to_string(slot + 1);
    }
  }
  for (std::string& line : lines) line = TrimmedText(line);
  if (!ReplaceTextFile(path, lines)) WriteConfigError();
  UpdateRecentMenu();
}

void SendCommandLineToGui(std::string& data_directory) {
  SendNamedPlotRequest(2, CommandLineArgs.args[1]);
  SendNamedPlotRequest(3, CommandLineArgs.args[2]);
  int length = 0;
  GetDataDirectoryText(data_directory, length);
}

namespace {
const StartValue kStartValues[] = {RunEndStamp, PanelBanner, ConfigLine12Settings, ConfigLine13Settings};
}  // namespace

void ResetRunReports() { RestoreStartValues(kStartValues); }

}  // namespace ket
