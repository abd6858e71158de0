#include "core/crystal/cell_content.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/base/numerics/array_compare.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/numerics/index_sort.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

constexpr std::size_t kSymbolPartWidth = 10;
constexpr std::size_t kCountPartWidth = 10;

// The used part of a text: up to its last non-blank character.
std::string UsedPart(std::string_view text) {
  return std::string(text.substr(0, static_cast<std::size_t>(TextLengthTrimmed(text))));
}

// What the scanner saw just before the current character.
enum class Previous { kNone, kLetter, kDigit, kSign, kWhite, kPoint };

// The element being collected by one scan: symbol letters (and charge), then its count text.
struct PendingElement {
  int start = 0;  // position where the symbol begins; 0 while none is pending
  std::string symbol;
  int letters = 0;
  std::string count;
  bool signed_ = false;
};

// Resolves the pending element and adds its count; false (error at its start) when its symbol
// names no table record.
bool CompletePending(PendingElement& pending, Array<float>& counts) {
  if (pending.start == 0) return true;
  float count = 1.0f;
  if (!pending.count.empty() && pending.count != ".") {
    int status = 0;
    ParseRealAndInteger(pending.count, count, status);
  }
  const std::string symbol = UsedPart(pending.symbol);
  pending.start = 0;
  if (symbol.size() > 4) return false;
  int k = ElementIndexBySymbol(symbol);
  if (k == 0) {
    int charge = 0;
    int z = 0;
    SplitIonSymbol(symbol, charge, &z);
    k = ElementIndexByZAndCharge(z, charge);
  }
  if (k < 1 || k > ElementCount) return false;
  counts(k) += count;
  return true;
}

// Whether a letter right after a one-letter symbol starts a new element: CO2 is C and O, CL2 is
// Cl, NaCl is Na and Cl.
bool LetterStartsElement(std::string_view text, std::size_t i, int letters, Previous previous) {
  if (letters >= 2 || previous != Previous::kLetter) return true;
  const char ch = text[i - 1];
  if (IsLowerCaseLetter(ch)) return false;
  if (i < text.size() && IsLetter(text[i])) return true;
  return ElementIndexBySymbol4(std::string(1, ch)) > 0;
}

}  // namespace

void ParseFormulaGroup(std::string_view text, Array<float>& counts, int& status) {
  status = 0;
  const std::string used = UsedPart(text);
  const std::size_t length = used.size();

  PendingElement pending;
  Previous previous = Previous::kNone;
  std::size_t i = 1;
  while (i <= length && status == 0) {
    const char ch = used[i - 1];
    if (IsLetter(ch)) {
      if (pending.start == 0 || LetterStartsElement(used, i, pending.letters, previous)) {
        const int start = pending.start;
        if (!CompletePending(pending, counts)) {
          status = start;
          break;
        }
        pending = PendingElement{};
        pending.start = static_cast<int>(i);
      }
      pending.symbol += ch;
      ++pending.letters;
      previous = Previous::kLetter;
    } else if (IsDigit(ch) || ch == '.') {
      if (pending.start == 0) {
        status = static_cast<int>(i);
      } else if (!pending.count.empty() &&
                 (previous == Previous::kWhite || pending.count.size() >= kCountPartWidth ||
                  (previous == Previous::kPoint && ch == '.'))) {
        status = static_cast<int>(i);
      } else {
        pending.count += ch;
        previous = ch == '.' ? Previous::kPoint : Previous::kDigit;
      }
    } else if (ch == '+' || ch == '-') {
      if (pending.start == 0 || pending.signed_) {
        status = static_cast<int>(i);
      } else {
        // Digits before a sign are the charge: Fe3+2 is two Fe3+, Fe+3 three Fe+.
        pending.symbol = (UsedPart(pending.symbol) + pending.count + ch).substr(0, kSymbolPartWidth);
        pending.count.clear();
        pending.signed_ = true;
        previous = Previous::kSign;
      }
    } else if (IsWhiteSpace(ch)) {
      previous = Previous::kWhite;
    } else if (ch == '(' || ch == '[' || ch == '{') {
      std::string inner;
      int end = 0;
      int bracket_status = 0;
      ExtractBracketed(std::string_view(used).substr(i - 1), inner, end, bracket_status);
      if (bracket_status != 0) {
        status = static_cast<int>(i);
        break;
      }
      Array<float> group(Bounds(1, std::max(ElementCount, 0)));
      int inner_status = 0;
      ParseFormulaGroup(inner, group, inner_status);
      if (inner_status != 0) {
        status = static_cast<int>(i) + inner_status;
        break;
      }
      // A multiplier may follow the closing bracket; pos ends on the last character consumed.
      int pos = static_cast<int>(i) - 1 + end;
      float multiplier = 0.0f;
      int number_status = 0;
      ParseRealAfter(used, pos, multiplier, number_status);
      const float factor = number_status == 0 ? multiplier : 1.0f;
      for (int k = 1; k <= ElementCount; ++k) counts(k) += group(k) * factor;
      i = static_cast<std::size_t>(pos) + 1;
      continue;
    } else {
      status = static_cast<int>(i);
    }
    ++i;
  }
  // The pending element is completed also after an error; when it does not resolve its start
  // becomes the reported position.
  const int start = pending.start;
  if (!CompletePending(pending, counts)) status = start;
}

void ParseChemicalFormula(std::string_view text, int& status, ElementList* list, std::string* formula,
                          int formula_width) {
  if (list && list->allocated()) list->deallocate();
  Array<float> counts(Bounds(1, std::max(ElementCount, 0)));
  ParseFormulaGroup(text, counts, status);
  if (status != 0 || (!list && !formula)) return;

  ElementList found;
  for (int k = 1; k <= ElementCount; ++k) {
    if (counts(k) > 0.0f) {
      const int n = AllocatedExtent(found) + 1;
      GrowElementList(found, n, true);
      found(n) = ElementTable(k);
      found(n).CellCount = counts(k);
    }
  }
  if (formula) {
    if (AllocatedExtent(found) > 0) {
      ElementListFormula(found, *formula, formula_width, 1, false, false);
    } else {
      formula->clear();
    }
  }
  if (list && AllocatedExtent(found) > 0) *list = std::move(found);
}

bool FormatFormula(std::span<const std::string> symbols, std::span<const float> counts, std::string& text,
                   int width, int layout, bool ordered, bool omit_ones) {
  text.clear();
  const int n = static_cast<int>(std::min(symbols.size(), counts.size()));
  if (n == 0) return true;

  Array<int> order(n);
  for (int i = 1; i <= n; ++i) order(i) = i;
  if (ordered) {
    Array<int> z(n);
    for (int i = 1; i <= n; ++i) z(i) = ElementZBySymbol(symbols[static_cast<std::size_t>(i - 1)]);
    Array<int> carbon_and_hydrogen(2);
    carbon_and_hydrogen(1) = ElementZBySymbol("H");
    carbon_and_hydrogen(2) = ElementZBySymbol("C");
    const bool organic = IntListContains(z, carbon_and_hydrogen);
    Array<float> keys(n);
    for (int i = 1; i <= n; ++i) {
      const std::string symbol = UsedPart(symbols[static_cast<std::size_t>(i - 1)]);
      if (!organic) {
        keys(i) = static_cast<float>(z(i));
      } else if (symbol == "C") {
        keys(i) = 100.0f;
      } else if (symbol == "H") {
        keys(i) = 99.0f;
      } else {
        keys(i) = Electronegativity(z(i));
      }
    }
    Array<int> ascending(n);
    indexx(std::span<const float>(keys.data(), static_cast<std::size_t>(n)),
           std::span<int>(ascending.data(), static_cast<std::size_t>(n)));
    for (int i = 1; i <= n; ++i) order(i) = ascending(n + 1 - i);
  }

  const auto limit = static_cast<std::size_t>(std::max(width, 0));
  bool complete = true;
  for (int j = 1; j <= n && complete; ++j) {
    const auto e = static_cast<std::size_t>(order(j) - 1);
    const float t = counts[e];
    if (t == 0.0f) continue;
    // A count beyond the int range keeps its real form instead of wrapping round to another.
    const bool in_range = std::fabs(t) < static_cast<float>(INT_MAX);
    const long v = in_range ? std::lround(t) : 0;
    std::string number;
    if (std::fabs(static_cast<float>(v) - t) > 0.05f || v == 0) {
      number = UsedPart(FormatReal(t, 2));
    } else if (!(v == 1 && omit_ones)) {
      number = UsedPart(FormatInteger(static_cast<int>(v)));
    }
    number = number.substr(0, kCountPartWidth);
    const std::string symbol = UsedPart(symbols[e]);
    // The text keeps its leading blank until the end; it counts against the width.
    const std::string head = UsedPart(text);
    if (layout == 1) {
      complete = head.size() + symbol.size() + number.size() + 2 <= limit;
      if (complete) text = head + " " + symbol + " " + number;
    } else {
      complete = head.size() + symbol.size() + number.size() < limit;
      if (complete) text = head + " " + symbol + number;
    }
  }
  LeftJustifyText(text);
  text = UsedPart(text);
  return complete;
}

bool ElementListFormula(const ElementList& list, std::string& text, int width, int layout, bool ordered,
                        bool omit_ones) {
  const int n = AllocatedExtent(list);
  std::vector<std::string> symbols;
  std::vector<float> counts;
  for (int i = 1; i <= n; ++i) {
    symbols.push_back(list(i).Symbol.substr(0, 8));
    counts.push_back(list(i).CellCount);
  }
  return FormatFormula(symbols, counts, text, width, layout, ordered, omit_ones);
}

bool FormulaTextFromSymbols(std::span<const std::string> symbols, std::string& text, int width, int layout,
                            bool ordered) {
  std::vector<int> indices(symbols.size());
  ElementIndicesBySymbols(symbols, indices);
  ElementList found;
  ElementListFromIndices(found, indices);
  return ElementListFormula(found, text, width, layout, ordered, false);
}

bool SymbolsWithinZList(std::span<const int> z_list, std::span<const std::string> symbols) {
  Array<int> listed(static_cast<int>(z_list.size()));
  std::copy(z_list.begin(), z_list.end(), listed.begin());
  Array<int> z(static_cast<int>(symbols.size()));
  ElementZsBySymbols(symbols, std::span<int>(z.data(), symbols.size()));
  return IntListContains(listed, z);
}

void ListCellContent(const ElementList& list, int unit, int neutron) {
  const int n = AllocatedExtent(list);
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, std::string(15, ' ') + "Unit cell contents and scattering factor constants");
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, "");
  const std::string heading = std::string(12, ' ') + "Atom      Symbol   Number in cell   Atomic number";
  UnitWriteLine(unit, neutron == 0 ? heading : heading + "     f");
  for (int i = 1; i <= n; ++i) {
    const ElementRecord& r = list(i);
    std::string row = std::string(10, ' ') + FitText(r.ElementName, 12) + "  " + FitText(r.Symbol, 4) +
                      EditI(std::lround(r.CellCount), 13) + EditI(r.AtomicNumber, 16);
    if (neutron != 0) row += "   " + EditF(r.NeutronLength, 8, 3);
    UnitWriteLine(unit, row);
  }
  if (neutron != 0) return;
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, std::string(20, ' ') + "f = sum (  a(i) * exp(-b(i)*s2)  )  i=1,4 + c ");
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, std::string(9, ' ') + "a(1)    b(1)    a(2)    b(2)    a(3)    b(3)    a(4)    b(4)     c");
  for (int i = 1; i <= n; ++i) {
    const ElementRecord& r = list(i);
    std::string row = " " + FitText(r.Symbol, 4);
    for (int g = 1; g <= 4; ++g) row += EditF(r.XrayA(g), 8, 3) + EditF(r.XrayB(g), 8, 3);
    row += EditF(r.XrayC, 8, 3);
    UnitWriteLine(unit, row);
  }
}

}  // namespace ket
