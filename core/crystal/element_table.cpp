#include "core/crystal/element_table.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/element_list.hpp"
#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"

namespace ket {

Array<ElementRecord> ElementTable;
int ElementCount = 0;
std::array<int, kMaxElementZ + 1> ElementIndexByZ{};

namespace {

constexpr int kInitialCapacity = 220;
constexpr int kCapacityStep = 10;
constexpr std::size_t kLineWidth = 200;
constexpr std::size_t kSymbolWidth = 8;
constexpr std::size_t kNameWidth = 20;

bool ValidTableIndex(int index) { return index >= 1 && index <= ElementCount; }

bool ValidZ(int z) { return z >= 0 && z <= kMaxElementZ; }

// Reads the numbers after the leading word of a block line; true when exactly `expected`
// well-formed numbers stand there.
bool ReadBlockNumbers(const std::string& rest, int expected, std::span<float> reals, std::span<int> integers) {
  int count = 0;
  GETNUM(rest, reals, integers, count);
  return GetnumStatus == 0 && count == expected;
}

// a1 b1 a2 b2 a3 b3 of a block line, interleaved as the file writes them.
void StoreLeadingGaussians(const float* values, FixedArray<float, 4>& a, FixedArray<float, 4>& b) {
  for (int i = 1; i <= 3; ++i) {
    a(i) = values[2 * i - 2];
    b(i) = values[2 * i - 1];
  }
}

// a4 b4 c of the following line.
void StoreLastGaussian(const float* values, FixedArray<float, 4>& a, FixedArray<float, 4>& b, float& c) {
  a(4) = values[0];
  b(4) = values[1];
  c = values[2];
}

// What one read of the file produced, committed to the run-wide table only on success.
struct TableRead {
  Array<ElementRecord> table;
  std::array<int, kMaxElementZ + 1> index_by_z{};
  int count = 0;
};

void FinishTable(TableRead& read) {
  SetElementArraySize(read.table, read.count, 0);
  if (!read.table.allocated()) read.table.allocate(Bounds(0, 0));
  for (int k = 0; k <= read.count; ++k) {
    ElementRecord& r = read.table(k);
    r.CellCount = 0.0f;
    r.RadiationType = 0;
    r.ElectronPower = 0.0f;
    r.Spare = 0;
  }
  ElementRecord& q = read.table(0);
  q.AtomicNumber = 0;
  q.TableIndex = 0;
  q.Symbol = "Q";
}

}  // namespace

int IonChargeOfSymbol(std::string_view symbol, bool* valid) {
  int letters = 0;
  int sign = 1;
  int magnitude = 0;
  bool digit_seen = false;
  bool sign_seen = false;
  bool ok = true;
  for (char ch : symbol) {
    if (ch == ' ' || ch == '\t') continue;
    if (IsLetter(ch)) {
      if (letters >= 2 || digit_seen || sign_seen) {
        ok = false;
        break;
      }
      ++letters;
    } else if (IsDigit(ch)) {
      if (letters == 0) {
        ok = false;
        break;
      }
      magnitude = ch - '0';  // a later digit replaces an earlier one: Cl10- has charge 0
      digit_seen = true;
    } else if (ch == '+' || ch == '-') {
      if (letters == 0) {
        ok = false;
        break;
      }
      if (ch == '-') sign = -1;
      sign_seen = true;
    } else {
      ok = false;
      break;
    }
  }
  if (valid) *valid = ok;
  return ok ? sign * magnitude : 0;
}

void ReadElementTable(std::string_view path) {
  const std::string name = TrimmedText(path);
  FILE_HANDLE handle;
  FileOpen(handle, name);
  if (!FileOk(handle)) {
    UnitWriteLine(kErrorUnit, "Cannot open: " + name);
    UnitWriteLine(kErrorUnit, "Message: " + TrimmedText(handle.message));
    return;
  }
  const int unit = FileUnit(handle);
  int line_number = 0;
  std::string line;
  TableRead read;
  int iostat = 0;

  auto fail = [&]() {
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, line_number);
    UnitWriteLine(kErrorUnit, " Error on reading line " + std::string(digits, written.ptr) +
                                  " in configuration file " + std::string(name));
    FileClose(handle);
    // Nothing of a failed read stays visible: the index by Z must not name records that
    // ElementCount hides.
    ElementIndexByZ = {};
  };

  for (int header = 0; header < 2; ++header) {
    ++line_number;
    if (UnitReadLine(unit, line) != 0) return fail();
  }
  bool at_end = false;
  for (;;) {
    iostat = UnitReadLine(unit, line);
    if (iostat == iostat::kEndOfFile) {
      at_end = true;
      break;
    }
    if (iostat != 0) return fail();
    if (!StartsWithAny(line, "#")) {
      UnitBackspace(unit);
      break;
    }
    ++line_number;
  }

  SetElementArraySize(read.table, kInitialCapacity, 0);
  int capacity = kInitialCapacity;
  int k = 0;
  int block_line = 1;
  float reals[8];
  int integers[8];
  while (!at_end) {
    ++line_number;
    iostat = UnitReadLine(unit, line);
    if (iostat == iostat::kEndOfFile) break;
    if (iostat != 0) return fail();
    if (line.size() > kLineWidth) line.resize(kLineWidth);
    BlankUnprintable(line);
    std::string word;
    SplitFirstWord(line, nullptr, &word);
    if (block_line == 1) {
      ++k;
      if (k > capacity) {
        capacity += kCapacityStep;
        SetElementArraySize(read.table, capacity, 0);
      }
      ElementRecord& r = read.table(k);
      r = ElementRecord{};
      r.Symbol = TrimmedText(std::string_view(word).substr(0, kSymbolWidth));
      if (!r.Symbol.empty()) UpperCaseChar(r.Symbol[0]);
      if (!ReadBlockNumbers(line, 4, reals, integers) || !ValidZ(integers[0])) return fail();
      r.AtomicNumber = integers[0];
      r.AtomicWeight = reals[1];
      r.CovalentRadius = reals[2];
      r.VdwRadius = reals[3];
      r.TableIndex = k;
      if (read.index_by_z[r.AtomicNumber] == 0) read.index_by_z[r.AtomicNumber] = k;
    } else if (block_line == 9) {
      read.table(k).ElementName = TrimmedText(std::string_view(line).substr(0, kNameWidth));
    } else {
      static constexpr int kValuesOnLine[10] = {0, 4, 6, 3, 3, 3, 6, 3, 1, 0};
      if (!ReadBlockNumbers(line, kValuesOnLine[block_line], reals, integers)) return fail();
      ElementRecord& r = read.table(k);
      switch (block_line) {
        case 2:
          StoreLeadingGaussians(reals, r.XrayA, r.XrayB);
          break;
        case 3:
          StoreLastGaussian(reals, r.XrayA, r.XrayB, r.XrayC);
          break;
        case 4:
          for (int i = 1; i <= 3; ++i) r.AnomalousMo(i) = reals[i - 1];
          break;
        case 5:
          for (int i = 1; i <= 3; ++i) r.AnomalousCu(i) = reals[i - 1];
          break;
        case 6:
          StoreLeadingGaussians(reals, r.ElectronA, r.ElectronB);
          break;
        case 7:
          StoreLastGaussian(reals, r.ElectronA, r.ElectronB, r.ElectronC);
          break;
        default:
          r.NeutronLength = reals[0];
          break;
      }
    }
    if (++block_line > 9) {
      read.table(k).Charge = IonChargeOfSymbol(read.table(k).Symbol);
      block_line = 1;
    }
  }

  read.count = k;
  FinishTable(read);
  FileClose(handle);
  ElementTable = std::move(read.table);
  ElementIndexByZ = read.index_by_z;
  ElementCount = read.count;
}

void ReleaseElementTable() {
  ElementTable.deallocate();
  ElementCount = 0;
  ElementIndexByZ = {};
}

int ElementIndexBySymbol(std::string_view symbol) {
  for (int k = 1; k <= ElementCount; ++k) {
    if (EqualNoCase(symbol, ElementTable(k).Symbol)) return k;
  }
  return 0;
}

void ElementIndicesBySymbols(std::span<const std::string> symbols, std::span<int> result) {
  for (std::size_t i = 0; i < symbols.size() && i < result.size(); ++i) result[i] = ElementIndexBySymbol(symbols[i]);
}

int ElementZBySymbol(std::string_view symbol) {
  const int k = ElementIndexBySymbol(symbol);
  return k > 0 ? ElementTable(k).AtomicNumber : 0;
}

void ElementZsBySymbols(std::span<const std::string> symbols, std::span<int> result) {
  for (std::size_t i = 0; i < symbols.size() && i < result.size(); ++i) result[i] = ElementZBySymbol(symbols[i]);
}

int ElementZByIndex(int index) { return ValidTableIndex(index) ? ElementTable(index).AtomicNumber : 0; }

int TableZOfRecord(const ElementRecord& record) {
  return ValidTableIndex(record.TableIndex) ? ElementTable(record.TableIndex).AtomicNumber : 0;
}

std::string ElementSymbolByIndex(int index) { return ValidTableIndex(index) ? ElementTable(index).Symbol : ""; }

int ElementIndexFromLabel(std::string_view label) {
  const std::string text = TrimmedBothEnds(label);
  for (std::size_t n = std::min<std::size_t>(text.size(), 4); n >= 1; --n) {
    const int k = ElementIndexBySymbol(text.substr(0, n));
    if (k > 0) return k;
  }
  return 0;
}

int ElementIndexBySymbol4(std::string_view symbol) {
  const std::string text = TrimmedText(symbol);
  if (text.size() > 4) return 0;
  const int k = ElementIndexBySymbol(text);
  if (k > 0) return k;
  int charge = 0;
  int z = 0;
  SplitIonSymbol(text, charge, &z);
  return ElementIndexByZAndCharge(z, charge);
}

void SplitIonSymbol(std::string_view symbol, int& charge, int* atomic_number) {
  bool valid = false;
  charge = IonChargeOfSymbol(symbol, &valid);
  if (!atomic_number) return;
  *atomic_number = 0;
  if (!valid) return;
  std::string letters;
  for (char ch : symbol) {
    if (IsLetter(ch)) letters += ch;
  }
  *atomic_number = ElementZBySymbol(letters);
}

int ElementIndexByZAndCharge(int z, int q) {
  if (q == 0) return ValidZ(z) ? ElementIndexByZ[z] : 0;
  int best = 0;
  int best_distance = 1000;
  for (int k = 1; k <= ElementCount; ++k) {
    const ElementRecord& r = ElementTable(k);
    if (r.AtomicNumber != z) continue;
    if (r.Charge == q) return k;
    const int distance = std::abs(q - r.Charge);
    if (distance < best_distance) {
      best_distance = distance;
      best = k;
    }
  }
  return best;
}

ElementRecord GetElementRecord(std::optional<int> index, std::optional<std::string_view> symbol,
                               std::optional<int> atomic_number) {
  int k = 0;
  if (index) {
    k = ValidTableIndex(*index) ? *index : 0;
  } else if (symbol) {
    k = ElementIndexBySymbol(*symbol);
  } else if (atomic_number && *atomic_number >= 1 && *atomic_number <= kMaxElementZ) {
    k = ElementIndexByZ[*atomic_number];
  }
  return k > 0 ? ElementTable(k) : ElementRecord{};
}

float VdwRadiusByZ(int z) {
  const int k = ValidZ(z) ? ElementIndexByZ[z] : 0;
  return k >= 1 ? ElementTable(k).VdwRadius : 0.0f;
}

namespace {
const StartValue kStartValues[] = {ElementTable, ElementCount, ElementIndexByZ};
}  // namespace

void ResetElementTable() { RestoreStartValues(kStartValues); }

}  // namespace ket
