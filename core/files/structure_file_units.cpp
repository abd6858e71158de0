#include "core/files/structure_file_units.hpp"

#include <algorithm>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"

namespace ket {

int ReadStructureLine(int unit, std::string& line) {
  const int status = UnitReadLine(unit, line);
  if (status == iostat::kRecordTooLong) return iostat::kReadError;
  if (status != iostat::kOk) return status;
  if (line.size() > kStructureLineLength) line.resize(kStructureLineLength);
  BlankUnprintable(line);
  return status;
}

int GrownExtent(int needed, int announced) { return std::min(announced, 2 * needed + 64); }

int OpenWriterUnit(std::optional<std::string_view> file_name, int unit, ERROR_TYPE* error) {
  if (!file_name) return unit;
  int free_unit = 0;
  FindFreeUnit(free_unit);
  UnitOpenSpec how;
  how.status = "replace";
  how.action = "write";
  const std::string name = TrimmedText(*file_name);
  if (free_unit == 0 || name.empty() || UnitOpen(free_unit, name, how) != iostat::kOk) {
    if (error) SetErrorStatus(*error, "Cannot open: " + name);
    return 0;
  }
  return free_unit;
}

void CloseWriterUnit(std::optional<std::string_view> file_name, int unit) {
  if (file_name && unit != 0) UnitClose(unit);
}

bool ReadListDirectedInteger(std::string_view text, int& value) {
  int status = 0;
  int last = 0;
  ParseSignedInteger(text, value, status, last);
  if (status != 0) return false;
  const std::size_t next = static_cast<std::size_t>(last);
  return next >= text.size() || text[next] == ' ' || text[next] == ',';
}

std::string LineErrorMessage(int n, std::string_view suffix) {
  return "Error on reading line " + EditI(n, 0) + std::string(suffix);
}

}  // namespace ket
