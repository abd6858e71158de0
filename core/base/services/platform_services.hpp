// System services that the core obtains from the window layer's program start: directories, the
// date text, the environment, the search of PATH and the flushing of streams. None needs a
// window. The program start installs the real table; until then (and in the core's tests unless
// a test installs its own) every entry is missing and the core's stubs answer as a system that
// offers nothing: no directories, no date, nothing found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ket {

struct PlatformServices {
  // The per-user configuration directory, created when missing; empty when it cannot be read
  // and written.
  std::string (*config_directory)();
  // The installation's data directory followed by "/".
  std::string (*data_directory)();
  // The working directory; empty when the system cannot report it.
  std::string (*current_directory)();
  // Local date and time in the C library's 24-character form followed by a line feed.
  std::string (*date_time_text)();
  // Sets NAME=value in the process environment.
  void (*set_environment)(std::string_view name_value);
  // True when an executable regular file of that name lies in a directory of PATH.
  bool (*find_in_path)(std::string_view name);
  // Flushes every output stream of the process.
  void (*flush_all_streams)();
};

// The lines of a text file without their line ends (carriage returns dropped), at most
// max_lines; false when the file cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::size_t max_lines = 100000);
// Replaces the file with the lines, each ended by a line feed. The new text is written beside it
// and renamed over it, so that a failed write never leaves a truncated file; false on failure.
bool ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines);

// Installs the table; nullptr removes it. The table must live as long as it is installed.
void InstallPlatformServices(const PlatformServices* services);

// Fills MessageKinds with the kind codes of the message boxes.
void InitGuiSide();
// Called at start-up and by the main program; does nothing.
void EmptyRoutine();
// Repaints the main drawing area while a window is open.
void RefreshGuiWindow();
// Flushes every open output stream, standard output included.
void FlushStdout();
// Writes the local date and time in the C library's 26-character form ("Thu Dec 17 19:08:05
// 2026", a line feed, a NUL) at the start of text, which grows to 26 characters if shorter.
// Without a date service the text is left as it was.
void CurrentDateText(std::string& text);
// Sets the environment variable named before the "=" of text (trailing blanks cut).
void SetEnvironmentVariable(std::string_view text);
// text := the working directory without a trailing "/", n its length, status 0; status -1 when
// the system cannot report it.
void GetCurrentDirectoryText(std::string& text, int& n, int& status);
// text := the data directory followed by "/", n its length (0 when unknown).
void GetDataDirectoryText(std::string& text, int& n);
// Always 0: "/" separates path components.
int IsWindowsSystem();
// text := the per-user configuration directory; 0 when it can be read and written, otherwise the
// message naming KETCFGDIR goes to standard output and the result is -1.
int CheckConfigDirectory(std::string& text);
// Saves the main window's drawing as a PNG file while a window is open.
void SavePlotAsPNG(std::string_view file_name);
// text := the typed character of a key value (UTF-8), n its length in bytes (0 for none).
void KeyvalToText(int keyval, std::string& text, int& n);
// True when an executable file named as the name's last component lies in a directory of PATH.
// The working directory is never searched: a program dropped beside the data is not run.
bool ProgramInPath(std::string_view name);

// No platform table installed.
void ResetPlatformServices();

}  // namespace ket
