// File handles and the small file and path operations around the unit layer: opening a file on a
// unit the caller chooses (OpenUnit, OpenDirectUnit) or on a free unit found for it (FILE_HANDLE),
// existence and deletion, the messages of failed opens, pieces of file names and paths, and a few
// line-oriented helpers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error_status.hpp"

namespace ket {

// Longest message a file handle keeps.
constexpr int kFileMessageLength = 200;

// A file on a unit found for it, with the status and message of its last open or close.
struct FILE_HANDLE {
  int unit = 0;         // 0 when no free unit was found
  int status = 0;       // iostat of the last open or close
  std::string message;  // the I/O system's text for a failed open; blank after success
};

// Closes the handle's unit (the file stays); the status is the close's status.
void FileClose(FILE_HANDLE& handle);
// Finds a free unit and opens the file: an existing text file for reading by default; the mode
// letter "w" opens for writing (created or emptied), "b" makes the file unformatted. Only these
// lower-case letters count.
void FileOpen(FILE_HANDLE& handle, std::string_view name, std::optional<std::string_view> mode = std::nullopt);
bool FileOk(const FILE_HANDLE& handle);
int FileUnit(const FILE_HANDLE& handle);
int FileIostat(const FILE_HANDLE& handle);
std::string FileMessage(const FILE_HANDLE& handle);

// The first unit of 1 to 99 that is not connected, skipping 5, 6 and 9; 0 when all are taken.
void FindFreeUnit(int& unit);
bool FileExists(std::string_view name);
// Removes the file when it exists. A file that exists but cannot be removed is reported on the
// error stream; the run goes on.
void DeleteExistingFile(std::string_view name);
// Error record for a failed open: "Cannot find file <name>" (status 29), "File <name> was bad"
// (43), "Error on opening file <name>" otherwise.
ERROR_TYPE OpenErrorStatus(std::string_view name, int status);
// The same message as OpenErrorStatus, as a text.
void OpenErrorText(std::string_view name, int status, std::string& message);

// The error of a line longer than its reader takes: "Line 3 of file x.ket is longer than 1280
// characters".
std::string LongLineMessage(std::string_view file, int line_number, std::size_t limit);

// The part after the last "." of the name, one blank when there is none or nothing follows it.
std::string FileExtension(std::string_view name);
// The name without an extension of at most 3 characters after its last ".".
std::string StripExtension(std::string_view name);
// The part after the last "/"; blank when the path has no "/" (a bare name is not a base name
// here) or ends with one.
std::string PathBaseName(std::string_view path);
// The part up to and including the last "/"; blank when the path has none.
std::string PathDirName(std::string_view path);
std::string PathSeparator();

// The text begins with one of the prefixes, each compared at its full length (trailing blanks
// count, the text being blank beyond its end).
bool StartsWithAny(std::string_view text, std::string_view first,
                   std::optional<std::string_view> second = std::nullopt,
                   std::optional<std::string_view> third = std::nullopt);
// The part of the text before the first occurrence of the marker (then also written to the error
// stream as " line=<part>"); the whole text when the marker does not occur.
std::string TextBeforeMarker(std::string_view text, std::string_view marker);
// Reads lines from the unit, adding 1 to count before each read, until one contains the text (at
// its full length). Stops with the read's status at the end of the file (negative) or on a failed
// read (positive).
void SkipToLineContaining(int unit, std::string_view text, int& count, std::string& line, int& status);
// "STREAM_CRLF", "STREAM_CR" or "STREAM_LF" after the first line end in the first 500 bytes of the
// file; blank when the file cannot be read or holds no line end there.
std::string DetectLineEnding(std::string_view name);
// Runs the command with /bin/sh -c (callers quote what they embed) after flushing every unit.
// Returns the shell's exit status (128 + the signal number when it was killed), -1 when the shell
// cannot be started.
int RunShellCommand(std::string_view command);
// Starts a program in the background with these arguments (the first is the program, found
// through PATH), without a shell, so that no argument is ever read as shell syntax; every unit
// is flushed first. The child's id, or -1 with message set when the program cannot be started
// (not found, not executable). The caller does not wait for it.
int StartProgram(const std::vector<std::string>& arguments, std::string& message);

// Opens the file on the caller's unit. status_code: 0 existing or new, 1 scratch, 2 existing only,
// 3 existing or new, writing at its end; any other code opens nothing and leaves iostat alone.
// form_code: 1 formatted, 2 unformatted; access sequential. The unit is then rewound unless it is 5
// or 6 or the code is 3. Returns -1 with a positive iostat when the open or the rewind failed,
// else 0.
int OpenUnit(int unit, std::string_view name, int status_code, int form_code, int& iostat);
// Opens an existing text file on the unit for reading, as the readers of input and installation
// files do: read-only, so that no reader can change the file, and only a regular file (a device or
// a pipe never ends, a directory holds no lines). The unit starts at the first line. Returns 0, or
// -1 with the iostat and, when asked for, the reason in plain words (as UnitOpen gives it).
int OpenInputFile(int unit, std::string_view name, int& iostat, std::string* reason = nullptr);
// Opens an unformatted direct-access file with records of record_length 4-byte words. status_code:
// 0 existing or new, 1 scratch, 2 existing only; any other code opens nothing, leaves iostat alone
// and returns 0. Returns -1 with a positive iostat when the open failed, else 0.
int OpenDirectUnit(int unit, std::string_view name, int record_length, int status_code, int& iostat);

// Record length, in 4-byte words, of the direct-access work files.
extern int DirectAccessRecordLength;
// One record of a direct-access work file.
extern std::array<unsigned char, 2048> DirectRecordBuffer;
// Start-up reset: the record buffer cleared, the record length 512 words (2048 bytes).
void ResetDirectRecord();

// Unit number of the run-wide auxiliary file, on which several file readers work.
extern int AuxiliaryUnit;

// Closes the file on the auxiliary unit; the arguments are not used.
void CloseAuxiliaryUnitStub(const float* values, int n1, int n2);

// The direct-access record length, its record buffer and the auxiliary unit back to their start.
void ResetFileUtilities();

}  // namespace ket
