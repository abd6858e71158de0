#include "core/crystal/symop_text.hpp"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"

namespace ket {

namespace {

// Value of an operator-text digit, -1 for any other character.
int DigitValue(char ch) { return (ch >= '0' && ch <= '9') ? ch - '0' : -1; }

// State of one term of a component: value, sign, column (4 = constant) and the number modes.
struct Term {
  float v = 0.0f;
  float s = 1.0f;
  int c = 4;
  bool fraction = false;
  bool decimal = false;
  int n = 0;
  void NewTerm() {
    v = 0.0f;
    c = 4;
    fraction = false;
    decimal = false;
    n = 0;
  }
  bool Empty() const { return v == 0.0f && c == 4; }
};

void ClearOperator(AugmentedMatrix& m) {
  m.fill(0.0f);
  m(4, 4) = 1.0f;
}

}  // namespace

void ParseSymOpText(std::string_view text, int start, int& slot, std::span<AugmentedMatrix> matrices,
                    int& errors) {
  errors = 0;
  const int last = TextLengthTrimmed(text);
  const int capacity = static_cast<int>(matrices.size());
  int invalid = 0;
  // Position of the character last looked at, 1-based; a start before the text begins at its
  // first character.
  int p = std::max(start, 1) - 1;
  for (;;) {
    if (slot < 1 || slot > capacity) {
      // No room for this operator: keep those read so far.
      --slot;
      errors += 1 + invalid;
      return;
    }
    AugmentedMatrix& m = matrices[static_cast<std::size_t>(slot - 1)];
    ClearOperator(m);
    for (int row = 1; row <= 3; ++row) {
      ++p;
      if (p > last) {
        errors += 1 + invalid;
        return;
      }
      Term term;
      bool separator = false;
      for (; p <= last; ++p) {
        const char ch = text[static_cast<std::size_t>(p - 1)];
        if (ch == ' ') continue;
        if (ch == ',' || ch == '*') {
          separator = true;
          break;
        }
        const int d = DigitValue(ch);
        if (ch == 'x' || ch == 'X' || ch == 'y' || ch == 'Y' || ch == 'z' || ch == 'Z') {
          term.c = (ch == 'x' || ch == 'X') ? 1 : (ch == 'y' || ch == 'Y') ? 2 : 3;
          if (term.v == 0.0f) term.v = term.s;
        } else if (ch == '+' || ch == '-') {
          term.s = ch == '+' ? 1.0f : -1.0f;
          if (!term.Empty()) {
            m(row, term.c) = term.v;
            term.NewTerm();
          }
          if (p == last) {
            errors += 1 + invalid;
            return;
          }
        } else if (ch == '/') {
          term.fraction = true;
        } else if (ch == '.') {
          term.decimal = true;
        } else if (d >= 0 && !(term.fraction && d == 0)) {
          if (term.fraction) {
            term.v = term.v / static_cast<float>(d);
          } else if (term.decimal) {
            ++term.n;
            term.v = term.v + term.s * static_cast<float>(d) / std::pow(10.0f, static_cast<float>(term.n));
          } else {
            term.v = 10.0f * term.v + term.s * static_cast<float>(d);
          }
        } else {
          // Tabs, unknown characters and a zero denominator are counted and skipped.
          ++invalid;
        }
      }
      if (term.Empty()) {
        errors += 1 + invalid;
        return;
      }
      m(row, term.c) = term.v;
      if (!separator && row < 3) {
        // The text ended inside an operator: drop it.
        --slot;
        errors += 1 + invalid;
        return;
      }
      if (!separator) {
        if (invalid > 0) errors += 1 + invalid;
        return;
      }
    }
    ++slot;
  }
}

void SymOpFromText(std::string_view text, SymOp& op, int* status) {
  static AugmentedMatrix scratch;
  int slot = 1;
  int errors = 0;
  ParseSymOpText(text, 1, slot, std::span<AugmentedMatrix>(&scratch, 1), errors);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) op.R(i, j) = scratch(i, j);
    // In single precision: a third comes out as 0.333333015.
    op.t(i) = std::fmod(scratch(i, 4) + 10.0f, 1.0f);
  }
  if (status != nullptr) *status = errors;
}

void SymOpFromTextNoStatus(std::string_view text, SymOp& op) { SymOpFromText(text, op, nullptr); }

namespace {

// Twelfths of a translation that have a text.
const char* TwelfthsText(long m) {
  switch (m) {
    case 2: return "1/6";
    case 3: return "1/4";
    case 4: return "1/3";
    case 6: return "1/2";
    case 8: return "2/3";
    case 9: return "3/4";
    case 10: return "5/6";
    default: return "*/*";
  }
}

// The raw field of symtr3 and its write position.
struct OperatorField {
  std::string buf;
  int j = 1;
  bool full = false;
  // Once a piece did not fit, later ones are left out too, so the text stays a clean prefix.
  void Put(std::string_view piece) {
    if (full || j + static_cast<int>(piece.size()) - 1 > static_cast<int>(buf.size())) {
      UnitWriteLine(0, "symtr3: character array too short");
      full = true;
      return;
    }
    buf.replace(static_cast<std::size_t>(j - 1), piece.size(), piece);
    j += static_cast<int>(piece.size());
  }
  char At() const { return j <= static_cast<int>(buf.size()) ? buf[static_cast<std::size_t>(j - 1)] : ' '; }
  void PlaceZero() {
    if (!full && j <= static_cast<int>(buf.size())) buf[static_cast<std::size_t>(j - 1)] = '0';
  }
};

}  // namespace

void symtr3(const SymOp& op, std::string& text, int length) {
  static const char kLetters[] = "xyz";
  OperatorField f{std::string(static_cast<std::size_t>(std::max(length, 0)), ' ')};
  f.PlaceZero();
  for (int i = 1; i <= 3; ++i) {
    bool written = false;
    for (int k = 1; k <= 4; ++k) {
      const float e = k <= 3 ? op.R(i, k) : op.t(i);
      if (e == 0.0f) continue;
      if (e > 0.0f && written) f.Put("+");
      if (e < 0.0f) {
        f.Put("-");
        written = true;
      }
      if (k <= 3) {
        const long m = std::lround(std::fabs(e));
        std::string term(2, ' ');
        if (m != 1) term[0] = m >= 10 ? '*' : static_cast<char>('0' + m);
        term[1] = kLetters[k - 1];
        f.Put(term);
        written = true;
      } else {
        f.Put(TwelfthsText(std::lround(12.0f * std::fabs(e))));
      }
    }
    if (i < 3) {
      if (f.At() == '0') ++f.j;
      f.Put(",  ");
      f.PlaceZero();
    }
  }
  // Lower case, no blanks, one blank after the first and after the last comma.
  std::string s = RemoveBlanksCopy(LowerCaseCopy(f.buf));
  s.resize(f.buf.size(), ' ');
  const std::size_t first = s.find(',');
  if (first != std::string::npos) InsertBlanks(s, static_cast<int>(first) + 2, static_cast<int>(first) + 2);
  const std::size_t last = s.rfind(',');
  if (last != std::string::npos && last != first) {
    InsertBlanks(s, static_cast<int>(last) + 2, static_cast<int>(last) + 2);
  }
  text = s.substr(0, static_cast<std::size_t>(TextLengthTrimmed(s)));
  if (static_cast<int>(text.size()) > length) text.resize(static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace ket
