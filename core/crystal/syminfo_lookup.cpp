#include "core/crystal/syminfo_lookup.hpp"

#include <array>
#include <cstdlib>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_constraints.hpp"
#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/crystal/operator_lists.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/crystal/space_group_settings.hpp"
#include "core/crystal/syminfo_parser.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"

namespace ket {

namespace {

constexpr std::size_t kPathLength = 256;
constexpr std::size_t kSymbolLength = 40;
constexpr std::size_t kLineLength = 200;

std::string InitialSyminfoPath() {
  const char* env = std::getenv("SYMINFO");
  return env != nullptr && *env != '\0' ? TrimmedText(FitText(env, kPathLength)) : std::string("syminfo.lib");
}

int CountNonBlank(std::string_view text) {
  int n = 0;
  for (char ch : text) n += ch != ' ' ? 1 : 0;
  return n;
}

bool IsComment(const std::string& line) { return !line.empty() && line[0] == '#'; }

// The integer after the first "number" of the line; false when the line has none.
bool NumberAfterKey(const std::string& line, int& value) {
  const std::size_t p = line.find("number");
  if (p == std::string::npos) return false;
  int status = 0;
  int last = 0;
  ParseSignedInteger(std::string_view(line).substr(p + 6), value, status, last);
  return status == 0;
}

bool ReadLibraryLine(int unit, std::string& line) {
  if (UnitReadLine(unit, line) != 0) return false;
  if (line.size() > kLineLength) line.resize(kLineLength);
  return true;
}

// The settings table gives the Hall symbol and setting code of the entry's xHM symbol.
void CompleteFromSettingsTable(SPACEG_TYPE& g) {
  SpaceGroupSettingsRow row;
  bool hit = false;
  LookupSettingsRow(g.hmSymbol, row, hit);
  if (!hit) return;
  g.hallSymbol = std::string(row.hallSymbol);
  g.settingCode = std::string(row.settingCode);
}

// The entry read is kept when it fits the record; an entry beyond its capacity counts as absent.
bool TakeEntry(int unit, SPACEG_TYPE& g, bool takeHall) {
  int status = 0;
  ParseSyminfoEntry(unit, g, takeHall, &status);
  return status != kSyminfoEntryTooLarge;
}

bool ReadByNumber(int unit, int number, int setting, SPACEG_TYPE& g) {
  int counter = 0;
  std::string line;
  while (ReadLibraryLine(unit, line)) {
    int value = 0;
    if (IsComment(line) || !NumberAfterKey(line, value) || value != number) continue;
    if (++counter != setting) continue;
    g.number = value;
    g.crystalSystem = CrystalSystemFromNumber(value);
    g.defined = true;
    if (!TakeEntry(unit, g, true)) return false;
    CompleteFromSettingsTable(g);
    return true;
  }
  return false;
}

// One scan of the library for the first entry that the symbol names under the reading.
bool ScanBySymbol(int unit, const std::string& symbol, bool explicitSetting, SymbolReading reading, SPACEG_TYPE& g) {
  int entryNumber = 0;
  std::string entryHall;
  std::string line;
  while (ReadLibraryLine(unit, line)) {
    if (IsComment(line)) continue;
    if (line.find("number") != std::string::npos) {
      NumberAfterKey(line, entryNumber);
      continue;
    }
    const std::size_t hall = line.find("Hall");
    if (hall != std::string::npos) {
      entryHall = TrimmedText(FitText(SyminfoQuotedValue(std::string_view(line).substr(hall + 4)), kSymbolLength));
      continue;
    }
    bool found = false;
    SPACEG_TYPE match;
    MatchSyminfoEntryReading(line, symbol, explicitSetting, unit, entryNumber, entryHall, reading, found, match);
    if (!found) continue;
    g = match;
    g.defined = true;
    return TakeEntry(unit, g, false);
  }
  return false;
}

// A symbol that some entry bears as its own name wins over a looser reading of an earlier entry:
// "P c c 2" is group 27, not the setting "Pc:c2" of group 7 with its colon dropped.
bool ReadBySymbol(int unit, std::string_view given, SPACEG_TYPE& g) {
  std::string symbol = TrimmedText(FitText(given, kSymbolLength));
  NormaliseSpaceGroupSymbol(symbol);
  if (CountNonBlank(symbol) < 2) return false;
  const bool explicitSetting = SettingSuffixPosition(symbol) > 0;
  if (ScanBySymbol(unit, symbol, explicitSetting, SymbolReading::kOwnName, g)) return true;
  UnitRewind(unit);
  return ScanBySymbol(unit, symbol, explicitSetting, SymbolReading::kLoose, g);
}

bool ReadByOperators(int unit, std::span<const SymOp> operators, SPACEG_TYPE& g) {
  const int n = static_cast<int>(operators.size());
  for (;;) {
    InitSpaceGroup(g);
    int status = 0;
    ParseSyminfoEntry(unit, g, true, &status);
    if (status == kSyminfoEntryTooLarge) continue;
    if (status != 0) return false;
    if (!OperatorSetsEqual(n, operators, g.numOperators,
                           std::span<const SymOp>(g.operators.data(), static_cast<std::size_t>(g.numOperators)))) {
      continue;
    }
    CompleteFromSettingsTable(g);
    g.defined = true;
    return true;
  }
}

}  // namespace

std::string syminfoPath = InitialSyminfoPath();

void SetSyminfoFileName(std::string_view name) { syminfoPath = TrimmedText(FitText(name, kPathLength)); }

void ReadSyminfo(SPACEG_TYPE& g, std::optional<int> number, std::optional<std::string_view> symbol,
                 std::optional<std::span<const SymOp>> operators, bool& found, std::optional<int> setting) {
  InitSpaceGroup(g);
  found = false;
  if (!number && !symbol && !operators) return;
  if (!number && !symbol && (operators->empty() || operators->size() > kMaxSpaceGroupOperators)) return;

  int unit = 0;
  int status = 0;
  OpenSymmetryLibrary(syminfoPath, unit, status);
  if (status != 0) {
    const std::string path = TrimmedText(FitText(syminfoPath, kPathLength));
    UnitWriteLine(0, (FileExists(path) ? " Error opening the symmetry file " : " Can't find the symmetry file ") + path);
    return;
  }
  if (number) {
    found = ReadByNumber(unit, *number, setting.value_or(1), g);
  } else if (symbol) {
    found = ReadBySymbol(unit, *symbol, g);
  } else {
    found = ReadByOperators(unit, *operators, g);
  }
  UnitClose(unit);
  if (!found) InitSpaceGroup(g);
}

SPACEG_TYPE GetSpaceGroup(std::optional<std::string_view> symbol, std::optional<int> number, int setting) {
  SPACEG_TYPE g;
  bool found = false;
  if (symbol) {
    ReadSyminfo(g, std::nullopt, symbol, std::nullopt, found);
  } else if (number) {
    ReadSyminfo(g, number, std::nullopt, std::nullopt, found, setting);
  }
  if (g.number == 0) {
    SetSpaceGroupP1(g);
    g.defined = false;
  }
  return g;
}

int SpaceGroupNumber(std::optional<std::string_view> hmSymbol, std::optional<std::string_view> hallSymbol) {
  int result = 0;
  SPACEG_TYPE g;
  bool found = false;
  if (hallSymbol && TextLengthTrimmed(*hallSymbol) > 0) {
    ReadSyminfo(g, std::nullopt, hallSymbol, std::nullopt, found);
    result = -g.number;
  }
  if (result == 0 && hmSymbol && TextLengthTrimmed(*hmSymbol) > 0) {
    ReadSyminfo(g, std::nullopt, hmSymbol, std::nullopt, found);
    result = g.number;
  }
  return result;
}

void NormaliseSpaceGroupSymbol(std::string& symbol) {
  const std::size_t width = symbol.size();
  const int used = TextLengthTrimmed(symbol);
  for (int i = 0; i < used; ++i) {
    char& ch = symbol[static_cast<std::size_t>(i)];
    if (ch == '_' || ch == '~') ch = ' ';
  }
  std::string s = RemoveBlanksCopy(symbol);
  s.resize(width, ' ');
  S_REP(s, "(1)", "1");
  const std::size_t origin = s.find("{origin@-1");
  if (origin != std::string::npos && origin > 0) {
    s = s.substr(0, origin) + ":2";
    s.resize(width, ' ');
  }
  const std::size_t paren = s.find("(origin");
  if (paren != std::string::npos) s.replace(paren, s.size() - paren, s.size() - paren, ' ');

  // A final "S" or "Z" names origin choice 1 or 2; "S" only where the table has such a setting.
  const int n = TextLengthTrimmed(s);
  if (n > 0) {
    const std::size_t last = static_cast<std::size_t>(n - 1);
    const bool colonBefore = n >= 2 && s[last - 1] == ':';
    const auto setSuffix = [&](char digit) {
      if (colonBefore) {
        s[last] = digit;
      } else {
        s.resize(std::max(s.size(), last + 2), ' ');
        s[last] = ':';
        s[last + 1] = digit;
      }
    };
    if (s[last] == 'S' || s[last] == 's') {
      setSuffix('1');
      bool known = false;
      for (const auto& row : SpaceGroupSettingsTable()) known = known || EqualNoCase(row.extendedSymbol, s);
      if (!known) {
        const std::size_t end = static_cast<std::size_t>(TextLengthTrimmed(s));
        s.replace(end - 2, 2, 2, ' ');
      }
    }
    if (s[last] == 'Z' || s[last] == 'z') setSuffix('2');
  }
  symbol = s;
}

void MatchSyminfoEntry(std::string_view line, std::string_view symbol, bool explicitSetting, int unit, int entryNumber,
                       std::string_view entryHall, bool& found, SPACEG_TYPE& match) {
  MatchSyminfoEntryReading(line, symbol, explicitSetting, unit, entryNumber, entryHall, SymbolReading::kLoose, found,
                           match);
}

void MatchSyminfoEntryReading(std::string_view line, std::string_view symbol, bool explicitSetting, int unit,
                              int entryNumber, std::string_view entryHall, SymbolReading reading, bool& found,
                              SPACEG_TYPE& match) {
  found = false;
  const std::size_t key = line.find("xHM");
  if (key == std::string_view::npos) return;

  InitSpaceGroup(match);
  std::string x = TrimmedText(FitText(SyminfoQuotedValue(line.substr(key + 3)), kSymbolLength));
  match.hmSymbol = x;
  const auto endsWith = [](const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  // A symbol without a setting suffix stands for the ":2", ":R" and ":H" entries.
  if (x.size() >= 2 && !explicitSetting && (endsWith(x, ":2") || endsWith(x, ":R") || endsWith(x, ":H"))) {
    x = TrimmedText(FitText(x.substr(0, x.size() - 2), kSymbolLength));
  }
  found = EqualNoCaseNoBlanks(x, symbol);
  const bool loose = reading == SymbolReading::kLoose;
  SpaceGroupSettingsRow row;
  bool rowFound = false;
  LookupSettingsRow(match.hmSymbol, row, rowFound);

  // Cubic symbols written without the bar of -3.
  const std::size_t bar = x.find("-3");
  if (!found && loose && entryNumber >= 195 && bar != std::string::npos) {
    std::string copy = x;
    copy[bar] = ' ';
    found = EqualNoCaseNoBlanks(copy, symbol);
  }
  // Short monoclinic symbols: "P 1 21 1" read as "P 21". The short symbol is the setting's own
  // name where the settings table writes the setting so ("P 2" is P 1 2 1); elsewhere dropping
  // the 1s is a looser reading ("A 2" is the Hall symbol of A 1 1 2 before it is A 1 2 1).
  if (!found) {
    std::string copy = x;
    int removed = 0;
    RemoveSubstring(copy, " 1", &removed);
    if (removed > 0 && (loose || EqualNoCaseNoBlanks(copy, row.hmSymbol))) found = EqualNoCaseNoBlanks(copy, symbol);
  }

  if (!found) found = EqualNoCaseNoBlanks(row.hallSymbol, symbol);
  if (!found) found = EqualNoCaseNoBlanks(entryHall, symbol);
  if (!found) {
    // The table's short setting symbol, "P2:b" or "P2b".
    std::string z(row.extendedSymbol.substr(0, std::min(row.extendedSymbol.find('='), row.extendedSymbol.size())));
    found = EqualNoCase(z, symbol);
    if (!found && loose && z.find(':') != std::string::npos) {
      std::erase(z, ':');
      found = EqualNoCase(z, symbol);
    }
  }
  if (!found && loose) {
    // The entry's old symbols on the next line.
    std::string next;
    if (ReadLibraryLine(unit, next)) {
      SplitFirstWord(next);
      std::array<std::string, 2> strings;
      int count = 0;
      ExtractQuotedStrings(next, strings, count);
      for (std::string& s : strings) s = TrimmedText(FitText(s, kSymbolLength));
      if (count >= 1) {
        // An origin-choice-1 entry whose old symbol is its own symbol without ":1" does not
        // answer to the bare symbol: that belongs to origin choice 2.
        const bool ownSymbol = endsWith(x, ":1") && EqualNoCaseNoBlanks(x.substr(0, x.size() - 2), strings[0]);
        if (!ownSymbol) found = EqualNoCaseNoBlanks(strings[0], symbol);
      }
      if (count == 2 && !strings[1].empty() && strings[1][0] == 'H') found = EqualNoCaseNoBlanks(strings[1], symbol);
      if (found) UnitBackspace(unit);
    }
  }
  if (!found) return;
  match.hallSymbol = rowFound ? std::string(row.hallSymbol) : std::string(entryHall);
  if (rowFound) match.settingCode = std::string(row.settingCode);
  // Back to the entry's "number" line, four lines above the "xHM" line.
  for (int k = 0; k < 5; ++k) UnitBackspace(unit);
}

void SetSpaceGroupFromOperators(SPACEG_TYPE& g, std::span<const SymOp> operators, std::string_view hmText,
                                std::string_view hallText, int number, std::string_view systemName) {
  SetSpaceGroupP1(g);
  g.defined = false;
  const int n = static_cast<int>(std::min(operators.size(), static_cast<std::size_t>(kMaxSpaceGroupOperators)));
  g.numOperators = n;
  g.numPrimitive = n;
  for (int k = 1; k <= n; ++k) {
    g.operators(k) = operators[static_cast<std::size_t>(k - 1)];
    symtr3(g.operators(k), g.operatorTexts(k), 40);
  }
  SPACEG_TYPE scratch;
  bool found = false;
  if (TextLengthTrimmed(hallText) == 0) {
    g.hallSymbol = "Unknown";
  } else {
    g.hallSymbol = TrimmedText(FitText(hallText, kSymbolLength));
    ReadSyminfo(scratch, std::nullopt, hallText, std::nullopt, found);
  }
  if (TextLengthTrimmed(hmText) == 0) {
    g.hmSymbol = "Unknown";
  } else {
    g.hmSymbol = TrimmedText(FitText(hmText, kSymbolLength));
    if (!found) ReadSyminfo(scratch, std::nullopt, hmText, std::nullopt, found);
  }
  if (found) {
    g.number = scratch.number;
    g.crystalSystem = scratch.crystalSystem;
    return;
  }
  if (number >= 1) g.number = number;
  std::array<std::string, 7> systems;
  for (int k = 1; k <= 7; ++k) systems[static_cast<std::size_t>(k - 1)] = CrystalSystemTable(k);
  int system = FindTextIndexExcluding(systemName, systems);
  if (system == 0) system = CrystalSystemFromNumber(g.number);
  if (system >= 1) g.crystalSystem = system;
}

namespace {
const StartValue kStartValues[] = {syminfoPath};
}  // namespace

void ResetSyminfoPath() { RestoreStartValues(kStartValues); }

}  // namespace ket
