#include "core/model/crystal_data_uncalled.hpp"

#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/model/crystal_data.hpp"

namespace ket {

bool MarkCellGiven() {
  if (HasValidCell()) LoadedDataStatus(data_flag::kCell) = 1;
  return true;
}

void MarkSpaceGroupGiven() {
  if (TextLengthTrimmed(CurrentSpaceGroupText()) > 0) LoadedDataStatus(data_flag::kSpaceGroup) = 1;
}

void ReadCellValues(int unit, FixedArray<float, 6>& cell, ERROR_TYPE& err) {
  ClearErrorStatus(err);
  FixedArray<float, 6> values;
  int count = 0;
  std::string record;
  while (count < 6) {
    if (UnitReadLine(unit, record) != iostat::kOk) {
      SetErrorStatus(err, "Error on reading cell parameters");
      return;
    }
    ReplaceCharacter(record, ',', ' ');
    std::size_t at = 0;
    while (count < 6) {
      const std::size_t begin = record.find_first_not_of(' ', at);
      if (begin == std::string::npos) break;
      const std::size_t end = record.find(' ', begin);
      bool ok = false;
      ParseRealNumber(record.substr(begin, end - begin), values(count + 1), ok);
      if (!ok) {
        SetErrorStatus(err, "Error on reading cell parameters");
        return;
      }
      ++count;
      if (end == std::string::npos) break;
      at = end;
    }
  }
  cell = values;
  SetCurrentCell(std::span<const float, 6>(cell.data(), 6));
}

void WriteCellValues(int unit, std::span<const float, 6> cell) {
  WriteListDirected(unit, {cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]});
}

}  // namespace ket
