#include "core/base/services/platform_services.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/window_services.hpp"

namespace ket {

namespace {

const PlatformServices* Platform = nullptr;

}  // namespace

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::size_t max_lines) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::string content;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, got);
  std::fclose(file);
  lines.clear();
  for (std::size_t start = 0; start < content.size() && lines.size() < max_lines;) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    std::erase(line, '\r');
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

bool ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines) {
  const std::string scratch = path + ".new";
  std::FILE* file = std::fopen(scratch.c_str(), "wb");
  if (!file) return false;
  bool written = true;
  for (const std::string& line : lines) {
    std::string record = line + "\n";
    written = written && std::fwrite(record.data(), 1, record.size(), file) == record.size();
  }
  written = std::fclose(file) == 0 && written;
  std::error_code error;
  if (written) std::filesystem::rename(scratch, path, error);
  if (written && !error) return true;
  std::filesystem::remove(scratch, error);
  return false;
}

void InstallPlatformServices(const PlatformServices* services) { Platform = services; }

void InitGuiSide() { MessageKinds = {1, 2, 3, 4, 5, 7, 8, 9}; }

void EmptyRoutine() {}

void RefreshGuiWindow() {
  if (GuiSessionState != 0) ActiveWindowServices().plot_invalidate();
}

void FlushStdout() {
  if (Platform && Platform->flush_all_streams)
    Platform->flush_all_streams();
  else
    std::fflush(nullptr);
}

void CurrentDateText(std::string& text) {
  if (!Platform || !Platform->date_time_text) return;
  std::string date = Platform->date_time_text();
  date.push_back('\0');
  if (text.size() < date.size()) text.resize(date.size(), ' ');
  text.replace(0, date.size(), date);
}

void SetEnvironmentVariable(std::string_view text) {
  if (Platform && Platform->set_environment) Platform->set_environment(TrimmedText(text));
}

void GetCurrentDirectoryText(std::string& text, int& n, int& status) {
  std::string directory = Platform && Platform->current_directory ? Platform->current_directory() : "";
  if (directory.empty()) {
    text.clear();
    n = 0;
    status = -1;
    return;
  }
  if (directory.back() == '/') directory.pop_back();
  text = directory;
  n = static_cast<int>(directory.size());
  status = 0;
}

void GetDataDirectoryText(std::string& text, int& n) {
  text = Platform && Platform->data_directory ? Platform->data_directory() : "";
  n = static_cast<int>(text.size());
}

int IsWindowsSystem() { return 0; }

int CheckConfigDirectory(std::string& text) {
  text = Platform && Platform->config_directory ? Platform->config_directory() : "";
  if (!text.empty()) return 0;
  const std::string message =
      "You must set the environment variable\n            KETCFGDIR\n to a directory with write "
      "permission!\n(see \"Installing the program\" in Help)\nProgram will be terminated.\n";
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fflush(stdout);
  return -1;
}

void SavePlotAsPNG(std::string_view file_name) {
  if (TrimmedLength(file_name) > 0 && GuiSessionState != 0)
    ActiveWindowServices().save_drawing_png(TrimmedText(file_name).c_str());
}

void KeyvalToText(int keyval, std::string& text, int& n) {
  text = ActiveWindowServices().keyval_to_text(keyval);
  n = static_cast<int>(text.size());
}

bool ProgramInPath(std::string_view name) {
  std::string used = TrimmedText(name);
  if (used.empty() || !Platform || !Platform->find_in_path) return false;
  std::size_t slash = used.rfind('/');
  return Platform->find_in_path(slash == std::string::npos ? used : used.substr(slash + 1));
}

void ResetPlatformServices() { InstallPlatformServices(nullptr); }

}  // namespace ket
