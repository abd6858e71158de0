#include "gui/system_services.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ket {

namespace {

std::string ConfigDirectory;
std::string DataDirectory;

// Every searched directory, in PATH order; empty entries are skipped so that the working
// directory is never searched by accident.
std::vector<std::filesystem::path> PathDirectories() {
  std::vector<std::filesystem::path> directories;
  const char* path = std::getenv("PATH");
  if (!path) return directories;
  std::string_view rest(path);
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') directories.emplace_back(entry);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return directories;
}

bool IsExecutableFile(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error) && access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::string program_dir(std::string_view argv0) {
  std::error_code error;
  if (argv0.find('/') != std::string_view::npos) {
    // Normalised before the file name is dropped: "../../ketora" must not leave a trailing "/",
    // or every path built on the directory carries a double separator.
    auto program = std::filesystem::absolute(std::filesystem::path(argv0), error).lexically_normal();
    return error ? std::string(".") : program.parent_path().string();
  }
  for (const auto& directory : PathDirectories())
    if (IsExecutableFile(directory / argv0)) return directory.string();
  return current_directory_text();
}

std::string share_dir_of(const std::string& directory, const std::string& lower_name) {
  return (std::filesystem::path(directory).parent_path() / "share" / lower_name).string();
}

std::string resolve_install_path(const std::string& directory, const std::string& lower_name,
                                 const std::string& name) {
  std::error_code error;
  const std::filesystem::path shared = std::filesystem::path(share_dir_of(directory, lower_name)) / name;
  if (std::filesystem::exists(shared, error)) return shared.string();
  return (std::filesystem::path(directory) / name).string();
}

std::string file_date_text(const std::string& path) {
  struct stat status {};
  std::tm local{};
  if (stat(path.c_str(), &status) != 0 || localtime_r(&status.st_mtime, &local) == nullptr)
    return std::string(11, ' ');
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string day = std::to_string(local.tm_mday);
  return std::to_string(local.tm_year + 1900) + " " + kMonths[local.tm_mon] + " " + (day.size() < 2 ? "0" : "") + day;
}

std::string home_dir() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::string(".");
}

std::string home_dir_for_core() { return ConfigDirectory; }

std::string data_directory_text() { return DataDirectory; }

std::string current_directory_text() {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::string() : directory.string();
}

std::string date_time_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char buffer[26] = {};
  // The C library's own form, with English names whatever the locale says.
  if (localtime_r(&now, &local) == nullptr || asctime_r(&local, buffer) == nullptr)
    return std::string(24, ' ') + "\n";
  return std::string(buffer);
}

void set_environment(std::string_view name_value) {
  std::size_t equals = name_value.find('=');
  if (equals == std::string_view::npos || equals == 0) return;
  setenv(std::string(name_value.substr(0, equals)).c_str(),
         std::string(name_value.substr(equals + 1)).c_str(), 1);
}

bool find_in_path_for_core(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return false;
  for (const auto& directory : PathDirectories())
    if (IsExecutableFile(directory / name)) return true;
  return false;
}

void flush_all_streams() { std::fflush(nullptr); }

void set_core_directories(std::string_view config_dir, std::string_view data_dir) {
  ConfigDirectory = config_dir;
  DataDirectory = data_dir;
}

const PlatformServices& SystemServicesTable() {
  static const PlatformServices table{home_dir_for_core, data_directory_text, current_directory_text,
                                      date_time_text,    set_environment,     find_in_path_for_core,
                                      flush_all_streams};
  return table;
}

}  // namespace ket
