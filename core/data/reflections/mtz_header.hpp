// The header block of an MTZ file, read record by record before the CCP4 library sees the file.
// The library trusts what it reads: a column count that disagrees with the column records, a name
// longer than the field it is copied into, a record that refers to a dataset nobody declared, or an
// operator text it cannot parse ends inside it in a crash, an overflow, a leak or an endless loop.
// So every record kind the library parses is checked here for length, count and field syntax, and
// the first fault is reported with the record that holds it.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>

namespace ket {

// The reflection data of an MTZ file: rows of `columns` 4-byte reals from byte 80 on.
struct MtzDataLayout {
  long long columns = 0;
  long long rows = 0;
  std::optional<float> missing_flag;  // VALM; none for NaN, the default
  // From the machine stamp: reals in IEEE form (not VAX or Convex), and their byte order.
  bool ieee_reals = true;
  bool little_endian = true;
};

// A 4-byte word of an MTZ file in the byte order that its machine stamp gives.
std::uint32_t MtzWord(const unsigned char* bytes, bool little_endian);

// Checks the header block of an MTZ file open in file. The block begins at byte header_offset,
// right after the reflection data, which begin at byte 80. Returns an empty text when every record
// is sound, otherwise what is wrong, naming the record as "MTZ header record SYMM 3: ..." (the
// third SYMM record). layout, when given, gets the columns, rows and missing-number flag that the
// header declares.
std::string CheckMtzHeader(std::istream& file, std::uintmax_t header_offset, MtzDataLayout* layout = nullptr);

// A value that the library reads otherwise than the file holds it: with NaN as the missing-number
// flag it takes any infinity for a missing number, with a number as the flag it takes a NaN for a
// value that the readers then pass over as missing.
struct MtzMisreadValue {
  long long row = 0;      // from 1
  int column = 0;         // file column, from 1
  bool infinite = false;  // else a NaN
};
// The first such value in the given file columns of the raw reflection data, row by row; none
// for reals in a form without infinities and NaN. A file that cannot be read to the end of its
// data gives none: the library refuses it.
std::optional<MtzMisreadValue> FindMisreadMtzValue(std::istream& file, const MtzDataLayout& layout,
                                                   std::span<const int> columns);

}  // namespace ket
