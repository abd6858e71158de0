// The header block of an MTZ file, read record by record before the CCP4 library sees the file.
// The library trusts what it reads: a column count that disagrees with the column records, a name
// longer than the field it is copied into, a record that refers to a dataset nobody declared, or an
// operator text it cannot parse ends inside it in a crash, an overflow, a leak or an endless loop.
// So every record kind the library parses is checked here for length, count and field syntax, and
// the first fault is reported with the record that holds it.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace ket {

// Checks the header block of an MTZ file open in file. The block begins at byte header_offset,
// right after the reflection data, which begin at byte 80. Returns an empty text when every record
// is sound, otherwise what is wrong, naming the record as "MTZ header record SYMM 3: ..." (the
// third SYMM record).
std::string CheckMtzHeader(std::istream& file, std::uintmax_t header_offset);

}  // namespace ket
