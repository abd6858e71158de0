#include "core/crystal/space_group_settings.hpp"

#include "core/base/text/text.hpp"

namespace ket {

namespace {

constexpr SpaceGroupSettingsRow kRows[] = {
#include "core/crystal/space_group_settings_rows.inc"
};
static_assert(std::size(kRows) == 530);

std::string_view RowKey(std::string_view extended) {
  const std::size_t eq = extended.find("= ");
  return eq == std::string_view::npos ? extended : extended.substr(eq + 2);
}

}  // namespace

std::span<const SpaceGroupSettingsRow> SpaceGroupSettingsTable() { return kRows; }

void LookupSettingsRow(std::string_view symbol, SpaceGroupSettingsRow& row, bool& found) {
  row = SpaceGroupSettingsRow{};
  found = false;
  if (TextLengthTrimmed(symbol) == 0) return;
  const std::string wanted = RemoveBlanksCopy(symbol);
  for (const SpaceGroupSettingsRow& r : kRows) {
    if (!EqualNoCase(RowKey(r.extendedSymbol), wanted)) continue;
    row = r;
    if (!row.hallSymbol.empty() && row.hallSymbol.front() == ' ') row.hallSymbol.remove_prefix(1);
    found = true;
  }
}

}  // namespace ket
