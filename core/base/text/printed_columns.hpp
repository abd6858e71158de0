// Small writers and text operations for reports and files: rows of 10-character columns,
// comma-separated lists of names, a boxed banner, quoting, bracketed groups and two look-ups
// that ignore letter case (ASCII letters only).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ket {

// For each i with mask(i) (the mask's extent counts the entries), a 10-character cell chosen by
// kinds(i): 1 the integer, 3 the text centred (left-justified when it has 9 or 10 characters),
// 20 + d the real with d decimals; other kinds make no cell. The cells are written one after
// another as one record on unit; nothing is written when no cell was made. An empty span stands
// for an absent array; a kind whose array is absent or too short makes no cell.
void FormatColumns(std::span<const bool> mask, std::span<const int> kinds, std::span<const int> ints,
                   std::span<const float> reals, std::span<const std::string> texts, int unit);
// One record: the prefix at its full length, then the first n texts trimmed and separated by
// commas. Nothing for n <= 0; n beyond the array counts the array.
void WriteTextList(std::span<const std::string> texts, int n, int unit,
                   std::optional<std::string_view> prefix = std::nullopt);
// A ruler of 78 '+', an empty record, the lines (centred, or after one blank where codes(i) is
// not 'c'), an empty record and the ruler again. Empty codes: every line centred.
void WriteBannerBox(int unit, std::span<const std::string> lines, std::span<const char> codes = {});
// "'" + trimmed text + "'".
std::string QuoteText(std::string_view text);
// The trimmed text with a matching pair of enclosing quotes (' or ") blanked in place.
std::string UnquoteText(std::string_view text);
// The group that text opens with "(", "[" or "{" up to its partner (only that bracket kind is
// counted): out gets its inside, end the partner's position (from 1). status 1, out empty and
// end 0 when text does not start with a bracket, is shorter than 2 or leaves the group open.
void ExtractBracketed(std::string_view text, std::string& out, int& end, int& status);
// Position (from 1) of the first list entry equal to text ignoring case and trailing blanks,
// skipping the positions in excluded; 0 when none.
int FindTextIndexExcluding(std::string_view text, std::span<const std::string> list,
                           std::span<const int> excluded = {});
// True when text starts with the used part of name, ignoring case; a blank name matches all.
bool StartsWithNoCase(std::string_view text, std::string_view name);

// Lines a value up on its decimal point in a column (the CIF writer passes a blank pad and
// column 3): when the first "." of text (else its first "(") stands before column, text becomes
// k = column - position copies of pad's first character followed by its first length
// characters, cut to size, and length grows by k (at most to size). Nothing changes without
// either character, or when it stands at or after column. k is at most 40.
void AlignOnDecimalPoint(std::string_view pad, std::string& text, int& length, int column, int size);
// An item name such as P3: out = the prefix (its first prefix_length characters, tidied in
// place) followed by the digits of number written as a whole number (F10.0, so 12.6 gives 13
// and -2.0 gives -2; no digits when it does not fit), cut to out_length.
void AppendNumberToName(std::string& prefix, float number, std::string& out, int prefix_length, int out_length);

}  // namespace ket
