#include "core/crystal/operator_list_names.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/base/text/text.hpp"

namespace ket {

std::string CnvFilePath = "Ket.cnv";

namespace {

constexpr int kKeysPerRecord = 5;

void CatalogueMessage(std::string_view text) { UnitWriteLine(OutputUnit, " " + std::string(text)); }

// Reads the catalogue entry by entry; returns the symbol of the first entry whose keys equal
// keys, blank when none does.
std::string FindCatalogueEntry(int unit, const std::vector<std::int64_t>& keys) {
  const int m = static_cast<int>(keys.size());
  std::string record;
  while (UnitReadLine(unit, record) == iostat::kOk) {
    if (TextLengthTrimmed(record) == 0) continue;
    std::string symbol(kSpaceGroupSymbolLength, ' ');
    int count = 0;
    int number = 0;
    int basic = 0;
    if (ReadFormatted("(a16,3i5)", record, {&symbol, &count, &number, &basic}) != iostat::kOk) {
      CatalogueMessage("Operator catalogue " + TrimmedText(CnvFilePath) + ": unreadable header record \"" +
                       TrimmedText(record) + "\"; search ends");
      return "";
    }
    const bool oversized = count > kMaxCatalogueKeys;
    if (oversized) {
      CatalogueMessage("Operator catalogue entry " + TrimmedText(symbol) + " has " + std::to_string(count) +
                       " keys, more than " + std::to_string(kMaxCatalogueKeys) + ": skipped");
    }
    bool same = !oversized && count == m;
    const int records = count > 0 ? (count + kKeysPerRecord - 1) / kKeysPerRecord : 0;
    for (int r = 0; r < records; ++r) {
      if (UnitReadLine(unit, record) != iostat::kOk) {
        CatalogueMessage("Operator catalogue " + TrimmedText(CnvFilePath) + " ends inside the entry " +
                         TrimmedText(symbol));
        return "";
      }
      if (!same) continue;
      std::array<long, kKeysPerRecord> values{};
      const int first = r * kKeysPerRecord;
      const int n = std::min(kKeysPerRecord, count - first);
      if (ReadFormatted("(5i15)", record, {&values[0], &values[1], &values[2], &values[3], &values[4]}) !=
          iostat::kOk) {
        same = false;
        continue;
      }
      for (int i = 0; i < n && same; ++i)
        same = values[static_cast<std::size_t>(i)] == keys[static_cast<std::size_t>(first + i)];
    }
    if (same) return symbol;
  }
  return "";
}

}  // namespace

bool TranslationKeyCode(float t, int& code) {
  // Sixths and quarters in 1/24 of the edge.
  static constexpr std::array<std::array<int, 2>, 8> kCodes{
      {{0, 0}, {4, 6}, {6, 4}, {8, 3}, {12, 2}, {16, 7}, {18, 8}, {20, 9}}};
  const double w = static_cast<double>(t) - std::floor(static_cast<double>(t));
  const long n = std::lround(24.0 * w) % 24;
  for (const auto& [twentyFourths, c] : kCodes) {
    if (n == twentyFourths) {
      code = c;
      return true;
    }
  }
  code = 0;
  return false;
}

bool OperatorKey(const SYMMETRY_DATA_TYPE& sym, int k, std::int64_t& key) {
  key = 0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) key = 10 * key + (sym.Rotation(k, i, j) + 1);
  bool ok = true;
  for (int i = 1; i <= 3; ++i) {
    int code = 0;
    ok = TranslationKeyCode(sym.Translation(k, i), code) && ok;
    key = 10 * key + code;
  }
  return ok;
}

bool SortedOperatorKeys(const SYMMETRY_DATA_TYPE& sym, std::vector<std::int64_t>& keys, int& bad) {
  const int m = std::clamp(sym.FullOperatorCount, 0, kMaxOperators);
  keys.assign(static_cast<std::size_t>(m), 0);
  bad = 0;
  for (int k = 1; k <= m; ++k) {
    if (!OperatorKey(sym, k, keys[static_cast<std::size_t>(k - 1)]) && bad == 0) bad = k;
  }
  if (bad != 0) return false;
  ShellSortInt8Descending(std::span<std::int64_t>(keys), m);
  return true;
}

std::vector<std::string> OperatorCatalogueRecords(std::string_view symbol, const std::vector<std::int64_t>& keys,
                                                  int number, int basicCount) {
  const std::string name = FitText(symbol, kSpaceGroupSymbolLength);
  std::vector<std::string> records{
      FormatText("(a16,3i5)", {std::string_view(name), static_cast<int>(keys.size()), number, basicCount})};
  std::vector<FormatValue> values(keys.begin(), keys.end());
  if (!values.empty()) {
    const std::vector<std::string> keyRecords = FormatRecords("(5i15)", values);
    records.insert(records.end(), keyRecords.begin(), keyRecords.end());
  }
  return records;
}

void IdentifySpaceGroupSymbol(int& found) {
  SYMMETRY_DATA_TYPE& sym = SymmetryData;
  found = 0;
  std::vector<std::int64_t> keys;
  int bad = 0;
  if (!SortedOperatorKeys(sym, keys, bad)) {
    WriteFormatted(OutputUnit, "(a,i4,a,3f10.5,a)",
                   {" Operator", bad, " has the translation", sym.Translation(bad, 1), sym.Translation(bad, 2),
                    sym.Translation(bad, 3), ", not in sixths or quarters of the cell: no space-group symbol"});
    sym.SpaceGroupSymbol = std::string(kSpaceGroupSymbolLength, ' ');
    return;
  }

  std::string symbol;
  const int unit = UnitNewNumber();
  UnitOpenSpec how;
  how.status = "old";
  how.action = "read";
  if (UnitOpen(unit, CnvFilePath, how) == iostat::kOk) {
    symbol = FindCatalogueEntry(unit, keys);
    UnitClose(unit);
  } else {
    CatalogueMessage("Warning: operator catalogue " + TrimmedText(CnvFilePath) +
                     " not found; space groups are not named from their operators");
  }

  if (TextLengthTrimmed(symbol) > 0) {
    symbol = LowerCaseCopy(FitText(symbol, kSpaceGroupSymbolLength));
    UpperCaseChar(symbol[0]);
    sym.SpaceGroupSymbol = symbol;
    found = 1;
  } else if (sym.OperatorCount == 1 && sym.LatticeType >= 1 && sym.LatticeType <= 7) {
    std::string identity = " 1";
    identity.insert(identity.begin(), LatticeLetters[static_cast<std::size_t>(sym.LatticeType - 1)]);
    UpperCaseChar(identity[0]);
    sym.SpaceGroupSymbol = FitText(identity, kSpaceGroupSymbolLength);
    found = 1;
  } else {
    sym.SpaceGroupSymbol = std::string(kSpaceGroupSymbolLength, ' ');
  }
}

namespace {
const StartValue kStartValues[] = {CnvFilePath};
}  // namespace

void ResetOperatorListNames() { RestoreStartValues(kStartValues); }

}  // namespace ket
