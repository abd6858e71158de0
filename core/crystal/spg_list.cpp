#include "core/crystal/spg_list.hpp"

#include <array>
#include <span>

#include "core/base/io/file_util.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

std::string SpgSymbolField(kSpgSymbolFieldLength, ' ');
int SpgNumber = 0;
int SpgTypeCode = 0;

namespace {

constexpr int kRecordSymbolLength = 13;
constexpr int kHeaderRecords = 26;

struct SpgRecord {
  std::string symbol;  // 13 characters
  int type = 0;
  int number = 0;
};

// Reads the next record; false at the end of the file or on a read failure. A record whose
// number fields do not read is kept with number and type 0, so it matches no number.
bool ReadSpgRecord(int unit, SpgRecord& record) {
  std::string line;
  if (UnitReadLine(unit, line) != iostat::kOk) return false;
  record.symbol = FitText(line, kRecordSymbolLength);
  int type = 0;
  int number = 0;
  if (ReadFormatted("(13x,i2,i5)", line, {&type, &number}) != iostat::kOk) type = number = 0;
  record.type = type;
  record.number = number;
  return true;
}

bool IsEndMarker(const SpgRecord& record) { return record.symbol.compare(0, 4, "$$$$") == 0; }

// Positions the unit at the first list record: 26 header records are skipped unless record 1
// begins with "p 1". False when the file ends inside the header.
bool SkipHeader(int unit) {
  std::string line;
  const bool headerless = UnitReadLine(unit, line) == iostat::kOk && line.compare(0, 3, "p 1") == 0;
  if (UnitRewind(unit) != iostat::kOk) return false;
  if (headerless) return true;
  for (int i = 0; i < kHeaderRecords; ++i) {
    if (UnitReadLine(unit, line) != iostat::kOk) return false;
  }
  return true;
}

// Letters to lower case, a setting suffix after ":" dropped, a first "h" read as "r", a last
// "h" (the hexagonal-axes mark) dropped.
void NormaliseSymbolText(std::string& w) {
  ToLowerCase(w);
  const auto colon = w.find(':');
  if (colon != std::string::npos) std::fill(w.begin() + static_cast<long>(colon), w.end(), ' ');
  if (w[0] == 'h') w[0] = 'r';
  for (int i = static_cast<int>(w.size()) - 1; i >= 0; --i) {
    if (w[i] != ' ' && w[i] != '\0') {
      if (w[i] == 'h') w[i] = ' ';
      break;
    }
  }
}

// The requested group number when w is one number from 1 to 230, else 0.
int RequestedNumber(std::string& w) {
  std::array<float, 40> reals{};
  std::array<int, 40> integers{};
  int count = 0;
  int request = 0;
  ReadNumbersFromText(w, reals, integers, count, request);
  if (request == -1 || count != 1) return 0;
  return integers[0] >= 1 && integers[0] <= 230 ? integers[0] : 0;
}

void TakeRecord(const SpgRecord& record) {
  SpgNumber = record.number;
  SpgTypeCode = record.type;
}

// Number path: the first record with the number, read to the end of the file (not only to the
// end marker). w becomes the record's symbol.
void FindByNumber(int unit, int number, std::string& w) {
  SpgRecord record;
  while (ReadSpgRecord(unit, record)) {
    if (record.number == number) {
      TakeRecord(record);
      w = FitText(record.symbol, kSpgLookupLength);
      return;
    }
  }
}

// Symbol path: an exact match of 13 characters first; then, with parentheses and blanks out of
// the request, a match against the records with their blanks squeezed out, which gives w the
// record's symbol.
void FindBySymbol(int unit, std::string& w) {
  const std::string wanted = w.substr(0, kRecordSymbolLength);
  SpgRecord record;
  while (ReadSpgRecord(unit, record) && !IsEndMarker(record)) {
    if (record.symbol == wanted) {
      TakeRecord(record);
      return;
    }
  }
  std::string squeezed = wanted;
  ReplaceCharacter(squeezed, '(', ' ');
  ReplaceCharacter(squeezed, ')', ' ');
  const std::string s = RemoveBlanksCopy(squeezed);
  if (UnitRewind(unit) != iostat::kOk || !SkipHeader(unit)) return;
  while (ReadSpgRecord(unit, record) && !IsEndMarker(record)) {
    if (RemoveBlanksCopy(record.symbol) == s) {
      TakeRecord(record);
      w = FitText(record.symbol, kSpgLookupLength);
      return;
    }
  }
}

}  // namespace

void FindSpaceGroupInSpgFile(std::string& symbol, int& status) {
  SpgNumber = 0;
  SpgTypeCode = 0;
  if (symbol.size() < kSpgLookupLength) symbol.resize(kSpgLookupLength, ' ');
  std::string w = symbol.substr(0, kSpgLookupLength);
  NormaliseSymbolText(w);
  const int number = RequestedNumber(w);
  w.resize(kSpgLookupLength, ' ');

  int iostat_value = 0;
  const int opened = OpenInputFile(SpgDataUnit, SpgFilePath, iostat_value);
  if (opened == 0) {
    if (SkipHeader(SpgDataUnit)) {
      if (number > 0) {
        FindByNumber(SpgDataUnit, number, w);
      } else {
        FindBySymbol(SpgDataUnit, w);
      }
    }
    UnitClose(SpgDataUnit);
  }
  status = opened;
  if (number == 0) {
    int count = kSpgLookupLength;
    int error = 0;
    CheckSpaceGroupSymbol(w, count, error);
    // A list that could not be read is a failure whatever the symbol's form.
    if (opened == 0) status = error;
  }
  symbol.replace(0, kSpgLookupLength, w, 0, kSpgLookupLength);
}

void FindSpaceGroupInSpgFileN(std::string& text, int& status) {
  if (text.size() < kSpgLookupLength) text.resize(kSpgLookupLength, ' ');
  if (SpgSymbolField.size() < kSpgSymbolFieldLength) SpgSymbolField.resize(kSpgSymbolFieldLength, ' ');
  SpgSymbolField.replace(0, kSpgLookupLength, text, 0, kSpgLookupLength);
  FindSpaceGroupInSpgFile(SpgSymbolField, status);
  text.replace(0, kSpgLookupLength, SpgSymbolField, 0, kSpgLookupLength);
}

void FindSpaceGroupInSpgFileN(std::string& text, int& status, int length) {
  std::string field = FitText(text, static_cast<std::size_t>(std::max(length, kSpgLookupLength)));
  FindSpaceGroupInSpgFileN(field, status);
  text = field;
}

namespace {

// Every run of blanks becomes one blank, over the first m characters of text (the rest stays).
void CollapseBlankRuns(std::string& text, std::size_t m) {
  std::string copy;
  for (std::size_t i = 0; i < text.size() && copy.size() < m; ++i) {
    if (text[i] == ' ' && !copy.empty() && copy.back() == ' ') continue;
    copy.push_back(text[i]);
  }
  copy.resize(m, ' ');
  text.replace(0, m, copy);
}

bool IsLatticeLetter(char c) { return std::string_view("pabcifr").find(c) != std::string_view::npos; }

// The group automaton over characters 2..c of a collapsed symbol.
bool SymbolGroupsValid(const std::string& t, int c) {
  enum class State { kGroupStart, kAfterLetter, kAfterMinus, kAfterDigit, kAfterSlash };
  State s = State::kGroupStart;
  int groups = 0;
  int signs_and_digits = 0;
  int first_digit = 0;
  bool minus = false;
  for (int i = 2; i <= c; ++i) {
    const char ch = i <= static_cast<int>(t.size()) ? t[i - 1] : ' ';
    if (ch == ' ') {
      ++groups;
      s = State::kGroupStart;
      signs_and_digits = 0;
      minus = false;
      continue;
    }
    if (groups > 3) return false;
    if (std::string_view("mabcnd").find(ch) != std::string_view::npos) {
      if (s != State::kGroupStart && s != State::kAfterSlash) return false;
      s = State::kAfterLetter;
    } else if (ch == '-') {
      if (s != State::kGroupStart) return false;
      s = State::kAfterMinus;
      ++signs_and_digits;
      minus = true;
    } else if (ch >= '1' && ch <= '6') {
      const int d = ch - '0';
      if (s == State::kGroupStart || s == State::kAfterMinus) {
        if (d == 5) return false;
        first_digit = d;
      } else if (s == State::kAfterDigit) {
        if (d >= first_digit) return false;
      } else {
        return false;
      }
      if (++signs_and_digits > 2) return false;
      s = State::kAfterDigit;
    } else if (ch == '/') {
      if (s != State::kAfterDigit) return false;
      s = State::kAfterSlash;
    } else {
      return false;
    }
  }
  return !(minus && signs_and_digits == 1);
}

}  // namespace

void CheckSpaceGroupSymbol(std::string& text, int& count, int& error) {
  error = 0;
  if (count == 0) {
    CollapseBlankRuns(text, text.size());
    count = TextLengthTrimmed(text);
    return;
  }
  if (text.size() < kSpgLookupLength) text.resize(kSpgLookupLength, ' ');
  CollapseBlankRuns(text, kSpgLookupLength);
  if (text[1] != ' ' || !IsLatticeLetter(text[0])) {
    error = -1;
    return;
  }
  if (count < 2) return;
  if (!SymbolGroupsValid(text, count)) error = -1;
}

namespace {
const StartValue kStartValues[] = {SpgSymbolField, SpgNumber, SpgTypeCode};
}  // namespace

void ResetSpgListRecord() { RestoreStartValues(kStartValues); }

}  // namespace ket
