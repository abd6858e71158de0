// Look-up of space groups in the symmetry library syminfo.lib: by symbol (Hermann-Mauguin in its
// common written forms, or Hall), by number and setting ordinal, or by a full operator list.
// Each look-up opens the library, reads it from the start and closes it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/crystal/space_group_record.hpp"

namespace ket {

// The file every look-up opens. Initially the SYMINFO environment variable when it is set, else
// "syminfo.lib" in the working directory; the installation check sets the installed copy.
extern std::string syminfoPath;

void SetSyminfoFileName(std::string_view name);

// With a symbol: the symbol look-up; otherwise with a number: the number look-up with the setting
// ordinal. When nothing is found, or neither is given: the P 1 record with defined false.
SPACEG_TYPE GetSpaceGroup(std::optional<std::string_view> symbol = std::nullopt, std::optional<int> number = std::nullopt,
                          int setting = 1);

// The first of number, symbol and operators that is present selects the mode. found is false when
// no entry matched; the record is then in its initial state. setting is the ordinal among the
// entries of that number (1 when absent).
void ReadSyminfo(SPACEG_TYPE& group, std::optional<int> number, std::optional<std::string_view> symbol,
                 std::optional<std::span<const SymOp>> operators, bool& found, std::optional<int> setting = std::nullopt);

// Minus the number when the Hall text names an entry, else the number when the Hermann-Mauguin
// text does, else 0.
int SpaceGroupNumber(std::optional<std::string_view> hmSymbol = std::nullopt,
                     std::optional<std::string_view> hallSymbol = std::nullopt);

// "_P_2_1/c_" -> "P21/c"; "(1)" -> "1"; "{origin@-1...}" -> ":2"; "(origin...)" dropped; a final
// "S" becomes ":1" when the settings table knows the result, a final "Z" becomes ":2".
void NormaliseSpaceGroupSymbol(std::string& symbol);

// Decides whether the entry whose "xHM" line is line is the one the normalised symbol names. On a
// match fills hmSymbol, hallSymbol and settingCode of match and moves the file back to the entry's
// "number" line. May read the line after line (the "old" line).
void MatchSyminfoEntry(std::string_view line, std::string_view symbol, bool explicitSetting, int unit, int entryNumber,
                       std::string_view entryHall, bool& found, SPACEG_TYPE& match);

// The readings under which a symbol names an entry. kOwnName: the entry's xHM symbol (a symbol
// without setting suffix standing for the ":2", ":R" and ":H" entries), the xHM symbol without
// its 1s where the settings table writes the setting so ("P 21"), the entry's Hall symbol and its
// settings-table names with their colon. kLoose adds cubic symbols without the bar, any xHM
// symbol without its 1s, the table's short symbol without its colon and the entry's old symbols.
// The symbol look-up tries every entry under kOwnName before it reads any loosely.
enum class SymbolReading { kOwnName, kLoose };
// MatchSyminfoEntry under the given reading; MatchSyminfoEntry itself reads loosely.
void MatchSyminfoEntryReading(std::string_view line, std::string_view symbol, bool explicitSetting, int unit,
                              int entryNumber, std::string_view entryHall, SymbolReading reading, bool& found,
                              SPACEG_TYPE& match);

// A P 1 record, marked undefined, holding the given operators; the number and crystal system come
// from the library when it knows the Hall or Hermann-Mauguin text, else from number and
// systemName.
void SetSpaceGroupFromOperators(SPACEG_TYPE& group, std::span<const SymOp> operators, std::string_view hmText,
                                std::string_view hallText, int number, std::string_view systemName);

// syminfoPath back to the path the process started with.
void ResetSyminfoPath();

}  // namespace ket
