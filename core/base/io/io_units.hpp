// The numbered-unit layer: every file of the core is reached through a unit number, as the
// formulas and file layouts of the core expect (sequential text records, unformatted records
// with 4-byte length markers, direct-access records, backspace and rewind). Built on C stdio.
// Units 5 and 6 are standard input and output, unit 0 the error stream.
//
// I/O status values (iostat): 0 success, -1 end of file, -2 end of record, positive failures
// (29 file not found, 43 bad file name, others below).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ket {

// The preconnected units: the error stream and standard output.
constexpr int kErrorUnit = 0;
constexpr int kStandardOutput = 6;

// Unit number of the core's output listing.
extern int OutputUnit;

namespace iostat {
constexpr int kOk = 0;
constexpr int kEndOfFile = -1;
constexpr int kEndOfRecord = -2;
constexpr int kFileNotFound = 29;
constexpr int kBadFileName = 43;
constexpr int kUnitNotOpen = 11;      // read or write on a unit that is not connected
constexpr int kUnitInUse = 12;        // open of a unit already connected to another file
constexpr int kFileExists = 13;       // status "new" on an existing file
constexpr int kWrongForm = 14;        // record operation that does not fit the unit's form or access
constexpr int kReadError = 15;        // malformed record (bad marker, short record)
constexpr int kWriteError = 16;
constexpr int kCannotOpen = 17;       // the system refused the open (permissions, directory, ...)
constexpr int kRecordTooLong = 18;    // a text record longer than the reader takes
}  // namespace iostat

// Longest text record a reader takes unless it gives a limit of its own: ample for any text the
// program reads, small enough that a file without line ends (a device, a binary file) cannot
// fill the memory.
constexpr std::size_t kLongestTextRecord = std::size_t{1} << 20;
// How far beyond its own record length a reader lets a line run before it calls the line too
// long: trailing columns that the reader ignores are common, endless lines are not.
constexpr std::size_t kRecordMargin = 1024;

// What a Fortran OPEN statement says, in its own words (lower case).
struct UnitOpenSpec {
  std::string status = "unknown";     // old, new, unknown, replace, scratch
  std::string action = "readwrite";   // read, write, readwrite; readwrite falls back to read, then write
  std::string form = "formatted";     // formatted, unformatted
  std::string access = "sequential";  // sequential, direct
  std::string position = "asis";      // asis, rewind, append
  int recl = 0;                       // record length in bytes for direct access
  // Refuse anything but a regular file: a device or a pipe never ends and a directory holds no
  // records, so a reader of input files must not take them.
  bool regular_file = false;
};

// Opens name (trailing blanks ignored) on unit. Returns the iostat; on failure message gets the
// reason in plain words with the file name ("x.hkl: no such file or directory", "x is a
// directory", "/dev/zero is not a regular file"). The name is not used for a scratch file. A
// file is opened at its start unless position is "append". A unit already connected to another file is refused
// (kUnitInUse): several readers share some unit numbers and must not take each other's file.
// Opening the file the unit already has keeps the connection, and its position unless position
// says "rewind" or "append", when form and access agree; otherwise the unit is opened afresh. The
// standard units 0, 5 and 6 take a file until it is closed and then return to their stream.
int UnitOpen(int unit, std::string_view name, const UnitOpenSpec& how, std::string* message = nullptr);
// Closes the unit; delete_file removes the file after closing. Closing a unit that is not open is
// no error. Returns the iostat.
int UnitClose(int unit, bool delete_file = false);
bool UnitIsOpen(int unit);
// Name of the file on the unit (blank for scratch and standard streams).
std::string UnitFileName(int unit);
// A unit number no one uses (from 100 on), as an open with NEWUNIT gives.
int UnitNewNumber();

// Formatted sequential records (text lines without their line end; a carriage return before the
// line end is data). As in every sequential file, a record written becomes the last one: the first
// write after reading or positioning cuts off what followed.
int UnitWriteLine(int unit, std::string_view record);
// One line of the listing: a record written to OutputUnit. A listing line that cannot be written
// has nowhere to report it, so the status is dropped.
void WriteListingLine(std::string_view text);
// A record of more than limit characters gives kRecordTooLong with its first limit characters
// in record; the unit is then left inside that record.
int UnitReadLine(int unit, std::string& record, std::size_t limit = kLongestTextRecord);
// A record read into a text buffer of width characters, as a Fortran "(A)" read does: a longer
// record is cut to its first width characters (cut, when given, says so) and the unit moves on
// to the next record.
int UnitReadLineCut(int unit, std::string& record, std::size_t width, bool* cut = nullptr);
int UnitBackspace(int unit);
int UnitRewind(int unit);
int UnitEndFile(int unit);  // truncates the file at the current position

// Unformatted sequential records: a 4-byte little-endian length, the bytes, the length again.
int UnitWriteRecord(int unit, const void* bytes, std::size_t count);
int UnitReadRecord(int unit, std::vector<unsigned char>& bytes);

// Direct-access records, numbered from 1, of the unit's record length. A short record is written
// padded with zero bytes; reading a record beyond the end of the file gives kEndOfFile.
int UnitWriteDirect(int unit, int record, const void* bytes, std::size_t count);
int UnitReadDirect(int unit, int record, void* bytes, std::size_t count);

int UnitFlush(int unit);
// Flushes every open unit, the listing first.
void FlushAllUnits();
// Closes every unit except the standard streams (end of run, and test fixtures).
void CloseAllUnits();
// Closes every unit that CloseAllUnits closes, reconnects 0, 5 and 6 to the standard streams as
// a fresh process has them and puts OutputUnit back to its start.
void ResetUnits();

}  // namespace ket
