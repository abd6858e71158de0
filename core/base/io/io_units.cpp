#include "core/base/io/io_units.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"

namespace ket {

int OutputUnit = 6;

namespace {

enum class LastOp { kNone, kRead, kWrite };

struct Unit {
  std::FILE* file = nullptr;
  std::string name;             // blank for scratch files and the standard streams
  bool standard = false;        // one of stdin, stdout, stderr: never closed, never truncated
  bool scratch = false;
  bool formatted = true;
  bool direct = false;
  long recl = 0;
  bool can_read = false;
  bool can_write = false;
  bool at_end = false;          // a read met the end of the file
  LastOp last = LastOp::kNone;
  // Start offsets of the last records passed over, the most recent last, so that backspace finds
  // the previous record without scanning the file.
  std::deque<off_t> starts;
};

// The preconnection of unit 0, 5 or 6; nullopt for other units.
std::optional<Unit> StandardConnection(int unit) {
  if (unit != 0 && unit != 5 && unit != 6) return std::nullopt;
  Unit u;
  u.file = unit == 0 ? stderr : unit == 5 ? stdin : stdout;
  u.standard = true;
  u.can_read = unit == 5;
  u.can_write = unit != 5;
  return u;
}

// The units of a fresh process: the three standard streams.
std::map<int, Unit> StandardUnits() {
  std::map<int, Unit> t;
  for (int unit : {0, 5, 6}) t[unit] = *StandardConnection(unit);
  return t;
}

std::map<int, Unit>& Table() {
  static std::map<int, Unit> table = StandardUnits();
  return table;
}

Unit* Find(int unit) {
  auto& table = Table();
  auto it = table.find(unit);
  return it == table.end() ? nullptr : &it->second;
}

int ErrnoToIostat(int err) {
  switch (err) {
    case ENOENT: return iostat::kFileNotFound;
    case ENAMETOOLONG: return iostat::kBadFileName;
    case EEXIST: return iostat::kFileExists;
    default: return iostat::kCannotOpen;
  }
}

bool Seekable(const Unit& u) { return !u.standard; }

// C stdio needs a positioning call between reading and writing on one stream.
void SwitchTo(Unit& u, LastOp op) {
  if (u.last != LastOp::kNone && u.last != op && Seekable(u)) std::fseek(u.file, 0, SEEK_CUR);
  u.last = op;
}

// A record written to a sequential file becomes its last record: whatever followed is cut off the
// first time a write follows reading or positioning.
void StartSequentialWrite(Unit& u) {
  if (u.last != LastOp::kWrite && Seekable(u)) {
    std::fseek(u.file, 0, SEEK_CUR);
    off_t here = ftello(u.file);
    if (here >= 0 && ftruncate(fileno(u.file), here) != 0) {
      // Devices and pipes cannot be cut, and have no tail to lose.
    }
  }
  SwitchTo(u, LastOp::kWrite);
  u.at_end = false;
}

// Callers step back a few records at most; older records are found from the file itself.
constexpr std::size_t kRecordHistory = 64;

void Remember(Unit& u, off_t start) {
  if (start < 0) return;
  u.starts.push_back(start);
  if (u.starts.size() > kRecordHistory) u.starts.pop_front();
}

bool SameFile(std::FILE* file, const std::string& name) {
  struct stat a {}, b {};
  if (fstat(fileno(file), &a) != 0 || stat(name.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int PositionAfterOpen(Unit& u, const std::string& position) {
  u.starts.clear();
  u.at_end = false;
  u.last = LastOp::kNone;
  if (!Seekable(u) || position == "asis") return iostat::kOk;
  int whence = position == "append" ? SEEK_END : SEEK_SET;
  return fseeko(u.file, 0, whence) == 0 ? iostat::kOk : iostat::kCannotOpen;
}

void SetMessage(std::string* message, const std::string& text) {
  if (message) *message = text;
}

// Stands for "not a regular file" where an errno value is kept; no errno value is negative.
constexpr int kNotRegularFile = -1;

// The reason an open failed, in plain words, with the file name.
std::string OpenFailureMessage(int err, const std::string& name) {
  switch (err) {
    case kNotRegularFile: return name + " is not a regular file";
    case EISDIR: return name + " is a directory";
    case ENOENT: return name + ": no such file or directory";
    case EACCES:
    case EPERM: return name + ": permission denied";
    default: return name + ": " + std::strerror(err);
  }
}

std::FILE* OpenWithFlags(const std::string& name, int flags, bool regular_only, int& err) {
  // Without O_NONBLOCK opening a pipe would wait for a writer before it could be refused.
  int fd = ::open(name.c_str(), flags | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0), 0666);
  if (fd < 0) {
    err = errno;
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && (S_ISDIR(st.st_mode) || (regular_only && !S_ISREG(st.st_mode)))) {
    ::close(fd);
    err = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    return nullptr;
  }
  if (regular_only) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int access = flags & O_ACCMODE;
  const char* mode = access == O_RDONLY ? "rb" : access == O_WRONLY ? "wb" : "r+b";
  std::FILE* f = fdopen(fd, mode);
  if (!f) {
    err = errno;
    ::close(fd);
  }
  return f;
}

// Reads exactly count bytes; returns the number read.
std::size_t ReadBytes(std::FILE* f, void* bytes, std::size_t count) {
  return count == 0 ? 0 : std::fread(bytes, 1, count, f);
}

void PutMarker(unsigned char* out, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(n >> (8 * i));
}

std::uint32_t GetMarker(const unsigned char* in) {
  return std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 |
         std::uint32_t(in[3]) << 24;
}

// Start of the record that ends at position end, found from the file itself when the unit's
// history does not reach back (after an append open, for example).
off_t PreviousRecordStart(Unit& u, off_t end) {
  if (end <= 0) return 0;
  if (!u.formatted) {
    unsigned char m[4];
    if (end < 8 || fseeko(u.file, end - 4, SEEK_SET) != 0 || ReadBytes(u.file, m, 4) != 4) return -1;
    off_t start = end - 8 - static_cast<off_t>(GetMarker(m));
    return start < 0 ? -1 : start;
  }
  // Text: the record ends with the line feed at end-1 (if any); its start follows the line feed
  // before that.
  off_t pos = end;
  char c = 0;
  if (fseeko(u.file, pos - 1, SEEK_SET) == 0 && ReadBytes(u.file, &c, 1) == 1 && c == '\n') --pos;
  constexpr off_t kChunk = 4096;
  char buf[kChunk];
  while (pos > 0) {
    off_t from = pos > kChunk ? pos - kChunk : 0;
    std::size_t n = static_cast<std::size_t>(pos - from);
    if (fseeko(u.file, from, SEEK_SET) != 0 || ReadBytes(u.file, buf, n) != n) return -1;
    for (std::size_t i = n; i > 0; --i)
      if (buf[i - 1] == '\n') return from + static_cast<off_t>(i);
    pos = from;
  }
  return 0;
}

}  // namespace

int UnitOpen(int unit, std::string_view name, const UnitOpenSpec& how, std::string* message) {
  if (message) message->clear();
  bool scratch = how.status == "scratch";
  std::string file_name(name.substr(0, static_cast<std::size_t>(TextLengthTrimmed(name))));
  if (!scratch && (file_name.empty() || file_name.find('\0') != std::string::npos)) {
    SetMessage(message, file_name.empty() ? std::string("no file name given") : "Bad file name '" + file_name + "'");
    return iostat::kBadFileName;
  }
  bool direct = how.access == "direct";
  if (direct && how.recl <= 0) {
    SetMessage(message, "Direct access needs a positive record length");
    return iostat::kWrongForm;
  }

  if (Unit* old = Find(unit)) {
    if (!scratch && !old->scratch && !old->standard && SameFile(old->file, file_name)) {
      // Reconnecting the same file: keep the connection (and its position unless told otherwise)
      // when the form, access and writability agree, otherwise start afresh.
      bool formatted = how.form != "unformatted";
      bool writable = old->can_write || how.action == "read";
      if (old->formatted == formatted && old->direct == direct && writable &&
          (!direct || old->recl == how.recl)) {
        if (how.position == "asis") return iostat::kOk;
        std::fflush(old->file);
        return PositionAfterOpen(*old, how.position);
      }
      UnitClose(unit);
    } else if (!old->standard) {
      SetMessage(message, "Unit " + std::to_string(unit) + " is already connected to " +
                              (old->scratch ? std::string("a scratch file") : old->name));
      return iostat::kUnitInUse;
    }
  }

  Unit u;
  u.name = scratch ? std::string() : file_name;
  u.scratch = scratch;
  u.formatted = how.form != "unformatted";
  u.direct = direct;
  u.recl = how.recl;
  int err = 0;
  if (scratch) {
    u.file = std::tmpfile();
    if (!u.file) err = errno;
    u.can_read = u.can_write = true;
  } else {
    int create = 0;
    if (how.status == "new") create = O_CREAT | O_EXCL;
    else if (how.status == "replace") create = O_CREAT | O_TRUNC;
    else if (how.status == "unknown") create = O_CREAT;
    else if (how.status != "old") {
      SetMessage(message, "Unknown open status '" + how.status + "'");
      return iostat::kCannotOpen;
    }
    std::vector<int> tries;
    if (how.action == "read") tries = {O_RDONLY};
    else if (how.action == "write") tries = {O_WRONLY};
    else tries = {O_RDWR, O_RDONLY, O_WRONLY};
    int first_err = 0;
    for (int access : tries) {
      // A file that may only be read cannot be created or emptied.
      int flags = access | (access == O_RDONLY ? 0 : create);
      if (access == O_RDONLY && (create & O_EXCL)) flags |= O_CREAT | O_EXCL;
      u.file = OpenWithFlags(u.name, flags, how.regular_file, err);
      if (u.file) {
        u.can_read = access != O_WRONLY;
        u.can_write = access != O_RDONLY;
        break;
      }
      if (first_err == 0) first_err = err;
      if (err != EACCES && err != EROFS && err != EISDIR) break;
    }
    // The reason the wanted access was refused tells more than why a fallback failed.
    if (!u.file) err = first_err;
  }
  if (!u.file) {
    SetMessage(message, scratch ? std::string(std::strerror(err)) : OpenFailureMessage(err, file_name));
    return ErrnoToIostat(err);
  }
  int status = PositionAfterOpen(u, how.position == "append" ? "append" : "rewind");
  if (status != iostat::kOk) {
    std::fclose(u.file);
    SetMessage(message, "Cannot position " + file_name);
    return status;
  }
  Table()[unit] = std::move(u);
  return iostat::kOk;
}

int UnitClose(int unit, bool delete_file) {
  Unit* u = Find(unit);
  if (!u) return iostat::kOk;
  if (u->standard) {
    std::fflush(u->file);
    return iostat::kOk;
  }
  int status = std::fclose(u->file) == 0 ? iostat::kOk : iostat::kWriteError;
  std::string name = u->name;
  bool remove_it = delete_file && !u->scratch;
  // A preconnected unit returns to its standard stream.
  if (auto standard = StandardConnection(unit)) Table()[unit] = *standard;
  else Table().erase(unit);
  if (remove_it && std::remove(name.c_str()) != 0 && status == iostat::kOk) status = ErrnoToIostat(errno);
  return status;
}

bool UnitIsOpen(int unit) { return Find(unit) != nullptr; }

std::string UnitFileName(int unit) {
  Unit* u = Find(unit);
  return u ? u->name : std::string();
}

int UnitNewNumber() {
  int unit = 100;
  while (Find(unit)) ++unit;
  return unit;
}

int UnitWriteLine(int unit, std::string_view record) {
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (!u->formatted || u->direct) return iostat::kWrongForm;
  if (!u->can_write) return iostat::kWriteError;
  StartSequentialWrite(*u);
  off_t start = Seekable(*u) ? ftello(u->file) : -1;
  if (std::fwrite(record.data(), 1, record.size(), u->file) != record.size() ||
      std::fputc('\n', u->file) == EOF)
    return iostat::kWriteError;
  Remember(*u, start);
  return iostat::kOk;
}

void WriteListingLine(std::string_view text) { UnitWriteLine(OutputUnit, text); }

int UnitReadLine(int unit, std::string& record, std::size_t limit) {
  record.clear();
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (!u->formatted || u->direct) return iostat::kWrongForm;
  if (!u->can_read) return iostat::kReadError;
  SwitchTo(*u, LastOp::kRead);
  off_t start = Seekable(*u) ? ftello(u->file) : -1;
  int c;
  bool any = false;
  while ((c = getc_unlocked(u->file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (record.size() == limit) {
      std::ungetc(c, u->file);
      return iostat::kRecordTooLong;
    }
    record.push_back(static_cast<char>(c));
  }
  if (!any) {
    if (std::ferror(u->file)) {
      std::clearerr(u->file);
      return iostat::kReadError;
    }
    std::clearerr(u->file);
    u->at_end = true;
    return iostat::kEndOfFile;
  }
  if (c == EOF) std::clearerr(u->file);  // a last line without its line end still counts
  Remember(*u, start);
  return iostat::kOk;
}

int UnitReadLineCut(int unit, std::string& record, std::size_t width, bool* cut) {
  int iostat = UnitReadLine(unit, record, width);
  if (cut != nullptr) *cut = iostat == iostat::kRecordTooLong;
  std::string rest;
  while (iostat == iostat::kRecordTooLong) iostat = UnitReadLine(unit, rest, kLongestTextRecord);
  return iostat;
}

int UnitBackspace(int unit) {
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (u->direct) return iostat::kWrongForm;
  if (!Seekable(*u)) return iostat::kOk;
  std::fflush(u->file);
  u->last = LastOp::kNone;
  if (u->at_end) {
    // After the end of the file was met, one backspace steps back over the end only.
    u->at_end = false;
    return iostat::kOk;
  }
  off_t target;
  if (!u->starts.empty()) {
    target = u->starts.back();
    u->starts.pop_back();
  } else {
    off_t here = ftello(u->file);
    if (here <= 0) return iostat::kOk;  // at the start, backspace does nothing
    target = PreviousRecordStart(*u, here);
    if (target < 0) return iostat::kReadError;
  }
  return fseeko(u->file, target, SEEK_SET) == 0 ? iostat::kOk : iostat::kReadError;
}

int UnitRewind(int unit) {
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (!Seekable(*u)) return iostat::kOk;
  std::fflush(u->file);
  return PositionAfterOpen(*u, "rewind") == iostat::kOk ? iostat::kOk : iostat::kReadError;
}

int UnitEndFile(int unit) {
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (u->direct) return iostat::kWrongForm;
  if (!u->can_write) return iostat::kWriteError;
  if (!Seekable(*u)) return iostat::kOk;
  std::fflush(u->file);
  std::fseek(u->file, 0, SEEK_CUR);
  off_t here = ftello(u->file);
  if (here < 0 || ftruncate(fileno(u->file), here) != 0) return iostat::kWriteError;
  u->last = LastOp::kNone;
  u->at_end = true;
  return iostat::kOk;
}

int UnitWriteRecord(int unit, const void* bytes, std::size_t count) {
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (u->formatted || u->direct) return iostat::kWrongForm;
  if (!u->can_write || count > 0x7fffffffu) return iostat::kWriteError;
  StartSequentialWrite(*u);
  off_t start = Seekable(*u) ? ftello(u->file) : -1;
  unsigned char marker[4];
  PutMarker(marker, static_cast<std::uint32_t>(count));
  if (std::fwrite(marker, 1, 4, u->file) != 4 ||
      (count > 0 && std::fwrite(bytes, 1, count, u->file) != count) ||
      std::fwrite(marker, 1, 4, u->file) != 4)
    return iostat::kWriteError;
  Remember(*u, start);
  return iostat::kOk;
}

int UnitReadRecord(int unit, std::vector<unsigned char>& bytes) {
  bytes.clear();
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (u->formatted || u->direct) return iostat::kWrongForm;
  if (!u->can_read) return iostat::kReadError;
  SwitchTo(*u, LastOp::kRead);
  off_t start = Seekable(*u) ? ftello(u->file) : -1;
  unsigned char head[4], tail[4];
  std::size_t got = ReadBytes(u->file, head, 4);
  if (got == 0) {
    std::clearerr(u->file);
    u->at_end = true;
    return iostat::kEndOfFile;
  }
  std::uint32_t n = got == 4 ? GetMarker(head) : 0;
  if (got != 4 || n > 0x7fffffffu) return iostat::kReadError;
  // Grow with the data actually present, so a corrupt marker cannot demand a huge allocation.
  constexpr std::size_t kStep = 1 << 20;
  std::size_t have = 0;
  while (have < n) {
    std::size_t step = std::min<std::size_t>(kStep, n - have);
    bytes.resize(have + step);
    if (ReadBytes(u->file, bytes.data() + have, step) != step) {
      std::clearerr(u->file);
      bytes.clear();
      return iostat::kReadError;
    }
    have += step;
  }
  if (ReadBytes(u->file, tail, 4) != 4 || GetMarker(tail) != n) {
    std::clearerr(u->file);
    bytes.clear();
    return iostat::kReadError;
  }
  Remember(*u, start);
  return iostat::kOk;
}

int UnitWriteDirect(int unit, int record, const void* bytes, std::size_t count) {
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (!u->direct) return iostat::kWrongForm;
  if (!u->can_write || record < 1 || count > static_cast<std::size_t>(u->recl)) return iostat::kWriteError;
  SwitchTo(*u, LastOp::kWrite);
  if (fseeko(u->file, static_cast<off_t>(record - 1) * u->recl, SEEK_SET) != 0) return iostat::kWriteError;
  // The rest of a short record is filled with zero bytes, so every record has its full length.
  std::vector<unsigned char> full(static_cast<std::size_t>(u->recl), 0);
  if (count > 0) std::memcpy(full.data(), bytes, count);
  if (std::fwrite(full.data(), 1, full.size(), u->file) != full.size()) return iostat::kWriteError;
  return iostat::kOk;
}

int UnitReadDirect(int unit, int record, void* bytes, std::size_t count) {
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (!u->direct) return iostat::kWrongForm;
  if (!u->can_read || record < 1 || count > static_cast<std::size_t>(u->recl)) return iostat::kReadError;
  SwitchTo(*u, LastOp::kRead);
  if (fseeko(u->file, static_cast<off_t>(record - 1) * u->recl, SEEK_SET) != 0) return iostat::kReadError;
  std::size_t got = ReadBytes(u->file, bytes, count);
  if (got != count) {
    std::clearerr(u->file);
    return got == 0 ? iostat::kEndOfFile : iostat::kReadError;
  }
  return iostat::kOk;
}

// Only output is flushed: flushing an input stream would drop what it has buffered from a pipe.
int UnitFlush(int unit) {
  Unit* u = Find(unit);
  if (!u) return iostat::kUnitNotOpen;
  if (!u->can_write) return iostat::kOk;
  return std::fflush(u->file) == 0 ? iostat::kOk : iostat::kWriteError;
}

void FlushAllUnits() {
  UnitFlush(OutputUnit);
  for (auto& [number, u] : Table()) UnitFlush(number);
}

void CloseAllUnits() {
  std::vector<int> units;
  for (auto& [number, u] : Table())
    if (!u.standard) units.push_back(number);
  for (int unit : units) UnitClose(unit);
  std::fflush(stdout);
  std::fflush(stderr);
}

namespace {
const StartValue kStartValues[] = {OutputUnit};
}  // namespace

void ResetUnits() {
  CloseAllUnits();
  Table() = StandardUnits();
  RestoreStartValues(kStartValues);
}

}  // namespace ket
