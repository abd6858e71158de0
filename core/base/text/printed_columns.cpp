#include "core/base/text/printed_columns.hpp"

#include <algorithm>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

constexpr std::size_t kCell = 10;

// A text cell: left-justified in 10 characters, centred when 1 to 8 characters are used.
std::string TextCell(std::string_view text) {
  std::string cell = FitText(text, kCell);
  LeftJustifyText(cell);
  const int t = TextLengthTrimmed(cell);
  if (t >= 1 && t <= 8) cell = FitText(Blanks((10 - t) / 2) + cell.substr(0, t), kCell);
  return cell;
}

}  // namespace

void FormatColumns(std::span<const bool> mask, std::span<const int> kinds, std::span<const int> ints,
                   std::span<const float> reals, std::span<const std::string> texts, int unit) {
  std::string record;
  for (std::size_t i = 0; i < mask.size() && i < kinds.size(); ++i) {
    if (!mask[i]) continue;
    const int kind = kinds[i];
    if (kind == 1 && i < ints.size()) record += FitText(FormatInteger(ints[i]), kCell);
    else if (kind == 3 && i < texts.size()) record += TextCell(texts[i]);
    else if (kind >= 20 && i < reals.size()) record += FitText(FormatReal(reals[i], kind % 20), kCell);
  }
  if (!record.empty()) UnitWriteLine(unit, record);
}

void WriteTextList(std::span<const std::string> texts, int n, int unit, std::optional<std::string_view> prefix) {
  const std::size_t count = std::min(texts.size(), static_cast<std::size_t>(std::max(n, 0)));
  if (count == 0) return;
  std::string record(prefix.value_or(""));
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) record += ',';
    record += TrimmedText(texts[i]);
  }
  UnitWriteLine(unit, record);
}

void WriteBannerBox(int unit, std::span<const std::string> lines, std::span<const char> codes) {
  const std::string ruler = " " + std::string(78, '+');
  UnitWriteLine(unit, ruler);
  UnitWriteLine(unit, "");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = TrimmedText(lines[i]);
    const bool centred = codes.empty() || i >= codes.size() || codes[i] == 'c';
    const int h = centred ? std::max(1, (78 - static_cast<int>(line.size())) / 2) : 1;
    UnitWriteLine(unit, std::string(static_cast<std::size_t>(h), ' ') + line);
  }
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, ruler);
}

std::string QuoteText(std::string_view text) { return "'" + TrimmedText(text) + "'"; }

std::string UnquoteText(std::string_view text) {
  std::string t = TrimmedText(text);
  const std::size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return t;
  const char q = t[first];
  if ((q == '"' || q == '\'') && first + 1 < t.size() && t.back() == q) {
    t[first] = ' ';
    t.back() = ' ';
  }
  return t;
}

void ExtractBracketed(std::string_view text, std::string& out, int& end, int& status) {
  status = 0;
  end = 0;
  out.clear();
  const std::size_t t = static_cast<std::size_t>(TextLengthTrimmed(text));
  const std::string_view open = "([{";
  const std::string_view close = ")]}";
  const std::size_t kind = text.empty() ? std::string_view::npos : open.find(text[0]);
  if (kind == std::string_view::npos || t < 2) {
    status = 1;
    return;
  }
  int depth = 0;
  for (std::size_t i = 1; i < t; ++i) {
    if (text[i] == open[kind]) {
      ++depth;
    } else if (text[i] == close[kind]) {
      if (depth == 0) {
        out = std::string(text.substr(1, i - 1));
        end = static_cast<int>(i) + 1;
        return;
      }
      --depth;
    }
  }
  status = 1;
}

int FindTextIndexExcluding(std::string_view text, std::span<const std::string> list, std::span<const int> excluded) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int position = static_cast<int>(i) + 1;
    if (std::find(excluded.begin(), excluded.end(), position) != excluded.end()) continue;
    if (EqualNoCase(text, list[i])) return position;
  }
  return 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view name) {
  const std::size_t l = static_cast<std::size_t>(TextLengthTrimmed(name));
  if (l > text.size()) return false;
  for (std::size_t k = 0; k < l; ++k)
    if (!EqualCharNoCase(text[k], name[k])) return false;
  return true;
}

void AlignOnDecimalPoint(std::string_view pad, std::string& text, int& length, int column, int size) {
  constexpr int kMostPadding = 40;
  std::size_t mark = text.find('.');
  if (mark == std::string::npos) mark = text.find('(');
  if (mark == std::string::npos) return;
  const int position = static_cast<int>(mark) + 1;
  if (position >= column) return;
  const int k = std::min(column - position, kMostPadding);
  const std::string old = text.substr(0, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size()))));
  text = std::string(static_cast<std::size_t>(k), pad.empty() ? ' ' : pad.front()) + old;
  if (static_cast<int>(text.size()) > size) text.resize(static_cast<std::size_t>(std::max(size, 0)));
  length = std::min(length + k, size);
}

void AppendNumberToName(std::string& prefix, float number, std::string& out, int prefix_length, int out_length) {
  const std::size_t n = std::min(prefix.size(), static_cast<std::size_t>(std::max(prefix_length, 0)));
  std::string head = prefix.substr(0, n);
  int used = 0;
  TidyText(head, used);
  prefix.replace(0, n, head);
  const std::string whole = EditF(number, 10, 0);
  const std::size_t point = whole.find('.');
  const std::string digits =
      point == std::string::npos || point == 0 ? std::string() : TrimmedBothEnds(whole.substr(0, point));
  out = head.substr(0, static_cast<std::size_t>(std::max(used, 0))) + digits;
  if (static_cast<int>(out.size()) > out_length) out.resize(static_cast<std::size_t>(std::max(out_length, 0)));
}

}  // namespace ket
