// Line services of the molfile, mol2, XYZ, z-matrix and MOPAC readers: lines read into the
// readers' line buffer, list-directed counts, arrays that grow with the lines read, and the
// message of a line that cannot be read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ket {

// Line buffer of the molfile, mol2, XYZ, z-matrix and MOPAC readers; longer lines are cut.
constexpr std::size_t kStructureLineLength = 500;

// Reads the next line of the unit, cut to kStructureLineLength characters (the rest of a longer
// line is passed over), with control characters (tabs, a carriage return of a DOS line end, bytes
// of binary junk) turned into blanks. Returns the iostat of the read.
int ReadStructureLine(int unit, std::string& line);

// The first value of a list-directed read of one integer: the first blank- or comma-separated
// word must be a whole integer ("12", "-3"); false otherwise (a real, a word, an empty line).
bool ReadListDirectedInteger(std::string_view text, int& value);

// Extent of an array that must hold `needed` records on its way to the count a file announced:
// the arrays grow with the lines actually read (doubling, so that growth stays linear), and a
// count far beyond the file never becomes a huge allocation.
int GrownExtent(int needed, int announced);

// Line n of a reader's file that could not be read: "Error on reading line <n><suffix>".
std::string LineErrorMessage(int n, std::string_view suffix = {});

}  // namespace ket
