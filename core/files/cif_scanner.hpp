// A line-based reader of CIF 1.1 text that takes one data block at a time and keeps only the
// values of a fixed table of wanted data items; everything else is passed over. Its reading is
// simpler than the published grammar: a value must stand on the line of its data name, a text
// field gives only its last non-blank line, and double quotes do not group the words of a loop.
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"

namespace ket {

constexpr int kCIFItemNumeric = 1;
constexpr int kCIFItemText = 2;
// A numeric loop value given as "?" or ".", or beyond the range of a real.
constexpr float kCIFUnknownValue = -999.0f;
// Storage limits: characters of a line, columns of a loop, values of one loop line and their
// characters, characters of a stored text value.
constexpr int kCIFLineLength = 200;
constexpr int kCIFLoopColumns = 200;
constexpr int kCIFLineValues = 100;
constexpr int kCIFValueLength = 80;
constexpr int kCIFTextLength = 100;

// One wanted data item. A single item has found true, count 0 and its value in element 1; a loop
// column has its values in elements 1 to count (found from its header on, even without values).
struct CIF_ITEM_TYPE {
  std::string name;      // with its leading underscore; letter case does not count
  std::string alt_name;  // a second form of the same name, blank when none
  bool found = false;
  int kind = kCIFItemNumeric;
  Array<float> numbers;
  Array<float> sus;          // beside numbers: the standard uncertainty in parentheses, 0 when none
  Array<std::string> texts;  // trailing blanks do not count
  int count = 0;
};

using CIFItemTable = Array<CIF_ITEM_TYPE, 1>;

// Table positions of the anisotropic columns, written by every BuildCIFItemTable: U11, U22, U33,
// U12, U13, U23 and the aniso label; the same for the B form.
struct CIFAnisoPositions {
  FixedArray<int, 7> u;
  FixedArray<int, 7> b;
};
extern CIFAnisoPositions AnisoItemPositions;

// Positions of the standard table's entries that the readers use by name.
namespace cif_item {
constexpr int kWavelength = 13;
constexpr int kFractX = 14;
constexpr int kFractY = 15;
constexpr int kFractZ = 16;
constexpr int kLabel = 17;
constexpr int kTypeSymbol = 18;
constexpr int kCellA = 19;  // to kCellA + 5 = gamma
constexpr int kCartnX = 25;
constexpr int kCartnY = 26;
constexpr int kCartnZ = 27;
constexpr int kUiso = 28;
constexpr int kBiso = 29;
constexpr int kOccupancy = 30;
constexpr int kTablesNumber = 31;
constexpr int kCellSetting = 32;
constexpr int kHallSymbol = 33;
constexpr int kHMSymbol = 34;
constexpr int kOperators = 35;
constexpr int kAdpType = 49;
constexpr int kThermalDisplaceType = 50;
constexpr int kCalcFlag = 51;
}  // namespace cif_item

// The table becomes the 51 standard entries, all empty, and AnisoItemPositions is recorded.
void BuildCIFItemTable(CIFItemTable& table);
// Position of the first entry whose name, else of the first whose alt_name, equals name
// (letter case and trailing blanks ignored); 0 when none.
int FindCIFItem(std::string_view name, const CIFItemTable& table);

// Reads the next data block of the open unit into the table (every entry first set not found).
// more_blocks is -1 when the scan stopped at the "data_" line of a further block, which is left
// to be read next, and 0 at the end of the file. line_count grows with every line read. The
// block name gets the block's whole "data_" line, blank when it has none. The status is cleared;
// a wanted column beyond the 200th of a loop is not stored and leaves a warning.
void ScanCIFDataBlocks(CIFItemTable& table, int unit, int& more_blocks, int& line_count, std::string* block_name,
                       ERROR_TYPE& status);

// One line as the scanner sees it: characters outside 32..126 blanked, the line left-adjusted
// and counted; skip for an empty or comment line. A "data_" line counts a block: the first gives
// the block name, a later one sets more_blocks to -1.
void ClassifyCIFLine(std::string& line, bool& skip, int& line_count, int& blocks_seen, int& more_blocks,
                     std::string* block_name = nullptr);

// For a line that opens a text field (first character ";"): reads the field to its closing line
// and gives its last non-blank inner line, or "?" when there is none. Any other line gives a
// single blank and reads nothing. status is that of the last read.
void ReadCIFTextField(int unit, std::string_view line, int& status, std::string& value);

// AnisoItemPositions back to its start (all positions 0).
void ResetCIFScanner();

}  // namespace ket
