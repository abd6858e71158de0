// The 530 space-group settings of the table of Hall symbols (International Tables for
// Crystallography, Volume B), built into the program. Generated rows live in
// space_group_settings_rows.inc (scripts/data/make_space_group_settings.py).
#pragma once

#include <span>
#include <string_view>

namespace ket {

struct SpaceGroupSettingsRow {
  int number = 0;
  std::string_view settingCode;     // blank for the standard setting
  std::string_view extendedSymbol;  // "P2:b = P121", "Pnnn:1", "Pnma", "R3:h"
  std::string_view hmSymbol;        // spaced, "P 21/c", "F d -3 m"
  std::string_view hallSymbol;      // leading blank unless it begins with "-"
};

// The rows in ascending order of number, settings of one number in the published order.
std::span<const SpaceGroupSettingsRow> SpaceGroupSettingsTable();

// Finds the row whose key (the part of extendedSymbol after "= ", else all of it) equals symbol
// with its blanks and tabs removed, ignoring letter case. The last matching row wins; its Hall
// symbol is returned left-adjusted. Nothing found: the blank row and found false.
void LookupSettingsRow(std::string_view symbol, SpaceGroupSettingsRow& row, bool& found);

}  // namespace ket
