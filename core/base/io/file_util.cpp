#include "core/base/io/file_util.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <spawn.h>
#include <sys/wait.h>

#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"

extern char** environ;

namespace ket {

int DirectAccessRecordLength = 512;
std::array<unsigned char, 2048> DirectRecordBuffer{};

namespace {

std::string OpenErrorMessage(std::string_view name, int status) {
  std::string file = TrimmedText(name);
  switch (status) {
    case iostat::kFileNotFound: return "Cannot find file " + file;
    case iostat::kBadFileName: return "File " + file + " was bad";
    default: return "Error on opening file " + file;
  }
}

// The text contains the needle, the text being blank beyond its end (a line read into a field is
// blank-padded, so a needle with trailing blanks is found at the end of a line).
bool ContainsAtFullLength(std::string_view text, std::string_view needle) {
  std::string padded(text);
  padded.append(needle.size(), ' ');
  return padded.find(needle) != std::string::npos;
}

}  // namespace

void FileClose(FILE_HANDLE& handle) { handle.status = UnitClose(handle.unit); }

void FileOpen(FILE_HANDLE& handle, std::string_view name, std::optional<std::string_view> mode) {
  handle.unit = 0;
  FindFreeUnit(handle.unit);
  UnitOpenSpec how;
  how.action = "read";
  how.status = "old";
  if (mode && mode->find('w') != std::string_view::npos) {
    how.action = "write";
    how.status = "unknown";
  }
  if (mode && mode->find('b') != std::string_view::npos) how.form = "unformatted";
  handle.message.clear();
  if (handle.unit == 0) {
    // Unit 0 is the error stream: with every unit taken, nothing is opened rather than that.
    handle.status = iostat::kUnitInUse;
    handle.message = "No free unit for " + TrimmedText(name);
    return;
  }
  std::string message;
  handle.status = UnitOpen(handle.unit, name, how, &message);
  if (handle.status != iostat::kOk) handle.message = message.substr(0, kFileMessageLength);
}

bool FileOk(const FILE_HANDLE& handle) { return handle.status == 0; }
int FileUnit(const FILE_HANDLE& handle) { return handle.unit; }
int FileIostat(const FILE_HANDLE& handle) { return handle.status; }
std::string FileMessage(const FILE_HANDLE& handle) { return handle.message; }

void FindFreeUnit(int& unit) {
  for (int u = 1; u <= 99; ++u) {
    if (u == 5 || u == 6 || u == 9) continue;
    if (!UnitIsOpen(u)) {
      unit = u;
      return;
    }
  }
  unit = 0;
}

bool FileExists(std::string_view name) {
  std::error_code ec;
  std::string file = TrimmedText(name);
  return !file.empty() && std::filesystem::exists(file, ec);
}

void DeleteExistingFile(std::string_view name) {
  UnitOpenSpec how;
  how.status = "old";
  int unit = UnitNewNumber();
  if (UnitOpen(unit, name, how) != iostat::kOk) return;
  if (UnitClose(unit, /*delete_file=*/true) != iostat::kOk)
    UnitWriteLine(0, " Cannot delete file " + TrimmedText(name) + ": " + std::strerror(errno));
}

ERROR_TYPE OpenErrorStatus(std::string_view name, int status) {
  ERROR_TYPE result;
  SetErrorStatus(result, OpenErrorMessage(name, status));
  return result;
}

void OpenErrorText(std::string_view name, int status, std::string& message) {
  message = OpenErrorMessage(name, status);
}

std::string LongLineMessage(std::string_view file, int line_number, std::size_t limit) {
  return "Line " + std::to_string(line_number) + " of file " + TrimmedText(file) + " is longer than " +
         std::to_string(limit) + " characters";
}

std::string FileExtension(std::string_view name) {
  const std::string used = TrimmedText(name);
  std::size_t dot = used.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == used.size()) return " ";
  return std::string(used.substr(dot + 1));
}

std::string StripExtension(std::string_view name) {
  const std::string used = TrimmedText(name);
  std::size_t dot = used.rfind('.');
  if (dot != std::string_view::npos && used.size() - (dot + 1) <= 3) return std::string(used.substr(0, dot));
  return std::string(used);
}

std::string PathBaseName(std::string_view path) {
  const std::string used = TrimmedText(path);
  std::size_t slash = used.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  return std::string(used.substr(slash + 1));
}

std::string PathDirName(std::string_view path) {
  const std::string used = TrimmedText(path);
  std::size_t slash = used.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  return std::string(used.substr(0, slash + 1));
}

std::string PathSeparator() { return "/"; }

bool StartsWithAny(std::string_view text, std::string_view first, std::optional<std::string_view> second,
                   std::optional<std::string_view> third) {
  auto starts = [text](std::string_view prefix) {
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if ((i < text.size() ? text[i] : ' ') != prefix[i]) return false;
    return true;
  };
  return starts(first) || (second && starts(*second)) || (third && starts(*third));
}

std::string TextBeforeMarker(std::string_view text, std::string_view marker) {
  std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return std::string(text);
  std::string before(text.substr(0, at));
  UnitWriteLine(0, " line=" + TrimmedText(before));
  return before;
}

void SkipToLineContaining(int unit, std::string_view text, int& count, std::string& line, int& status) {
  for (;;) {
    ++count;
    status = UnitReadLine(unit, line);
    // A failed read does not move past the record, so reading on would never end.
    if (status != iostat::kOk) return;
    if (ContainsAtFullLength(line, text)) return;
  }
}

std::string DetectLineEnding(std::string_view name) {
  std::string file = TrimmedText(name);
  std::FILE* f = file.empty() ? nullptr : std::fopen(file.c_str(), "rb");
  if (!f) return std::string();
  char head[500];
  std::string_view bytes(head, std::fread(head, 1, sizeof head, f));
  std::fclose(f);
  if (bytes.find("\r\n") != std::string_view::npos) return "STREAM_CRLF";
  if (bytes.find('\r') != std::string_view::npos) return "STREAM_CR";
  if (bytes.find('\n') != std::string_view::npos) return "STREAM_LF";
  return std::string();
}

int RunShellCommand(std::string_view command) {
  std::string text = TrimmedText(command);
  if (text.find('\0') != std::string::npos) return -1;
  FlushAllUnits();
  char sh[] = "sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, text.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return -1;
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return -1;
}

int StartProgram(const std::vector<std::string>& arguments, std::string& message) {
  message.clear();
  if (arguments.empty()) {
    message = "no program named";
    return -1;
  }
  FlushAllUnits();
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failure = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (failure != 0) {
    message = arguments.front() + ": " + std::strerror(failure);
    return -1;
  }
  return static_cast<int>(pid);
}

int OpenUnit(int unit, std::string_view name, int status_code, int form_code, int& iostat) {
  if (status_code >= 0 && status_code <= 3) {
    UnitOpenSpec how;
    how.form = form_code == 2 ? "unformatted" : "formatted";
    switch (status_code) {
      case 0: how.status = "unknown"; break;
      case 1: how.status = "scratch"; break;
      case 2: how.status = "old"; break;
      case 3: how.status = "unknown"; how.position = "append"; break;
    }
    iostat = UnitOpen(unit, name, how);
    if (iostat > 0) return -1;
  }
  if (unit != 5 && unit != 6 && status_code != 3 && UnitIsOpen(unit)) {
    int rewind = UnitRewind(unit);
    if (rewind > 0) {
      iostat = rewind;
      return -1;
    }
  }
  return 0;
}

int OpenInputFile(int unit, std::string_view name, int& iostat, std::string* reason) {
  UnitOpenSpec how;
  how.status = "old";
  how.action = "read";
  how.position = "rewind";
  how.regular_file = true;
  iostat = UnitOpen(unit, name, how, reason);
  return iostat == iostat::kOk ? 0 : -1;
}

int OpenDirectUnit(int unit, std::string_view name, int record_length, int status_code, int& iostat) {
  if (status_code < 0 || status_code > 2) return 0;
  UnitOpenSpec how;
  how.status = status_code == 0 ? "unknown" : status_code == 1 ? "scratch" : "old";
  how.access = "direct";
  how.form = "unformatted";
  // A length that does not fit the byte count is refused as no length at all.
  how.recl = record_length > 0 && record_length <= INT_MAX / 4 ? 4 * record_length : 0;
  iostat = UnitOpen(unit, name, how);
  return iostat > 0 ? -1 : 0;
}

void ResetDirectRecord() {
  DirectRecordBuffer.fill(0);
  DirectAccessRecordLength = 512;
}

int AuxiliaryUnit = 36;

void CloseAuxiliaryUnitStub(const float* /*values*/, int /*n1*/, int /*n2*/) { UnitClose(AuxiliaryUnit); }

namespace {
const StartValue kStartValues[] = {DirectAccessRecordLength, DirectRecordBuffer, AuxiliaryUnit};
}  // namespace

void ResetFileUtilities() { RestoreStartValues(kStartValues); }

}  // namespace ket
