// The units of the small structure-file readers and writers: lines read into the readers' line
// buffer, and the unit a writer writes to (a file of its own, or an open unit of the caller).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error_status.hpp"

namespace ket {

// Line buffer of the molfile, mol2, XYZ, z-matrix and MOPAC readers; longer lines are cut.
constexpr std::size_t kStructureLineLength = 500;

// Reads the next line of the unit, cut to kStructureLineLength characters, with control
// characters (tabs, a carriage return of a DOS line end, bytes of binary junk) turned into
// blanks. Returns the iostat of the read: a line that the unit layer does not take at all is a
// read error, so a file without line ends never fills the memory.
int ReadStructureLine(int unit, std::string& line);

// Extent of an array that must hold `needed` records on its way to the count a file announced:
// the arrays grow with the lines actually read (doubling, so that growth stays linear), and a
// count far beyond the file never becomes a huge allocation.
int GrownExtent(int needed, int announced);

// The unit a writer writes to. With a file name the file is opened on a free unit for writing
// (an existing file is replaced) and that unit is returned; when it cannot be opened nothing is
// written, error (when given) carries "Cannot open: <name>" and the result is 0. Without a file
// name the caller's open unit is returned.
int OpenWriterUnit(std::optional<std::string_view> file_name, int unit, ERROR_TYPE* error);
// Closes the unit when the writer opened it by name; a caller's unit stays open.
void CloseWriterUnit(std::optional<std::string_view> file_name, int unit);

// The first value of a list-directed read of one integer: the first blank- or comma-separated
// word must be a whole integer ("12", "-3"); false otherwise (a real, a word, an empty line).
bool ReadListDirectedInteger(std::string_view text, int& value);

// Line n of a reader's file that could not be read: "Error on reading line <n><suffix>".
std::string LineErrorMessage(int n, std::string_view suffix = {});

}  // namespace ket
