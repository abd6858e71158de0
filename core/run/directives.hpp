// The directive file of a run: "%" directives, each naming one keyword, and the sub-directive
// lines that belong to the job queued last. The keyword table, the job list and the line store
// that the parser fills and the dispatcher consumes live here, with the one tokenizer that every
// reader of a directive file uses, so that all of them agree on what a directive is.
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/services/directive_values.hpp"

namespace ket {

// Empties JobList (codes, line counts, count, line total and cursor).
void ClearJobList();

// --- The tokenizer shared by the parser and the pre-passes ---

enum class DirectiveLineKind { kSkipped, kDirective, kSubDirective };

struct DirectiveToken {
  DirectiveLineKind kind = DirectiveLineKind::kSkipped;
  // The cleaned line: cut to its read length, carriage returns blanked, everything from the
  // first "!" blanked, control characters blanked and left-justified, trailing blanks removed.
  std::string line;
  // For a directive: the (up to) four characters after "%", lower-cased, trailing blanks cut;
  // "orba" reads as "menu".
  std::string key;
  // For a directive: its keyword index (job code), 0 when no keyword matches.
  int code = job_code::kNone;
  // For a line that no reader of a directive file takes: the length it breaks (its text runs on
  // past column 256, or the line past the margin of every reader), else 0; and whether its text
  // goes on after a carriage return, as when a file whose lines end in carriage returns alone is
  // read as one line.
  std::size_t longer_than = 0;
  bool text_after_carriage_return = false;
  bool Refused() const { return longer_than > 0 || text_after_carriage_return; }
};

// Classifies one line of a directive file. Empty lines and lines starting with ">" are skipped.
DirectiveToken TokenizeDirectiveLine(std::string_view raw, int read_length = kDirectiveReadLength);
// The keyword index of a key: the first of entries 1 to 80 whose first n characters equal the
// key, n being the key's length without trailing blanks (so "" selects "normal", "en" "end");
// 0 when none matches.
int DirectiveKeywordIndex(std::string_view key);
// Longest line of a directive file: its read length and the margin of every reader.
constexpr std::size_t kDirectiveLineLimit = kDirectiveReadLength + kRecordMargin;
// Reads lines from the unit until one that is not skipped, adding each line read to line_number;
// iostat is the read's status (negative at the end of the file, kRecordTooLong for a line beyond
// kDirectiveLineLimit). Returns false when no token was read: at the end of the file, after a
// failed read, or at a line that no reader takes (token.Refused(), line_number is its number).
// Lines are checked in full whatever their read length, so that every reader refuses the same.
bool ReadDirectiveToken(int unit, DirectiveToken& token, int& iostat, int& line_number,
                        int read_length = kDirectiveReadLength);
// What is wrong with a line that ReadDirectiveToken refused, naming the file and the line.
std::string RefusedLineMessage(std::string_view file, int line_number, const DirectiveToken& token);
// What is wrong with a directive file that ends after `lines` lines, `directives` of them
// directives, without the directive that should end it (`expected`).
std::string UnendedDirectiveFileMessage(std::string_view file, int lines, int directives, std::string_view expected);
// Why a structure name cannot name the structure's work files, which are written in the working
// directory: a directory part, or "." or ".."; empty when the name will do.
std::string StructureNameProblem(std::string_view name);

// Unit of the directive file and of the files that "use" includes.
constexpr int kDirectiveUnit = 5;
constexpr int kIncludeUnit = 41;

// Reads the directive file into JobList and SubDirectiveStore and applies the directives that
// take effect at parse time. status 0; -1 when the file cannot be opened; -2 for an error shown
// in a message box.
void ParseDirectiveFile(std::string_view file_name, int& status);

// The job list, the sub-directive store and every value the directive reader sets back to their definitions.
void ResetDirectiveState();

}  // namespace ket
