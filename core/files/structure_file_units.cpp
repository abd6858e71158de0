#include "core/files/structure_file_units.hpp"

#include <algorithm>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"

namespace ket {

int ReadStructureLine(int unit, std::string& line) {
  const int status = UnitReadLineCut(unit, line, kStructureLineLength);
  if (status == iostat::kOk) BlankUnprintable(line);
  return status;
}

bool ReadListDirectedInteger(std::string_view text, int& value) {
  int status = 0;
  int last = 0;
  ParseSignedInteger(text, value, status, last);
  if (status != 0) return false;
  const std::size_t next = static_cast<std::size_t>(last);
  return next >= text.size() || text[next] == ' ' || text[next] == ',';
}

int GrownExtent(int needed, int announced) { return std::min(announced, 2 * needed + 64); }

std::string LineErrorMessage(int n, std::string_view suffix) {
  return "Error on reading line " + EditI(n, 0) + std::string(suffix);
}

}  // namespace ket
