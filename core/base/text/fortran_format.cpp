#include "core/base/text/fortran_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

// ---------------------------------------------------------------------------------------------
// Exact decimal form of a double and rounding on it.

// |value| = 0.d1 d2 d3 ... x 10^exp10, digits without leading zeros; no digits for zero.
struct Decimal {
  std::string digits;
  int exp10 = 0;
  char Digit(int i) const { return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0'; }
  bool IsZero() const { return digits.empty(); }
};

// Every finite double is a finite binary fraction, so a fixed form with as many decimals as
// the value has fraction bits is its exact decimal expansion.
Decimal ExactDecimal(double value) {
  Decimal x;
  value = std::fabs(value);
  if (value == 0.0) return x;
  int e = 0;
  std::frexp(value, &e);
  const int decimals = std::clamp(std::numeric_limits<double>::digits - e, 0, 1100);
  std::array<char, 1500> buf;
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
  std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  const std::size_t point = text.find('.');
  const int int_digits = static_cast<int>(point == std::string_view::npos ? text.size() : point);
  std::string all;
  all.reserve(text.size());
  for (char c : text)
    if (c != '.') all.push_back(c);
  const std::size_t first = all.find_first_not_of('0');
  const std::size_t last = all.find_last_not_of('0');
  x.digits = all.substr(first, last - first + 1);
  x.exp10 = int_digits - static_cast<int>(first);
  return x;
}

// Keeps the first keep significant digits, rounding half away from zero on the exact value.
void RoundDigits(Decimal& x, int keep) {
  if (x.IsZero() || keep >= static_cast<int>(x.digits.size())) return;
  if (keep < 0) {
    x.digits.clear();
    x.exp10 = 0;
    return;
  }
  const bool up = x.digits[keep] >= '5';
  x.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && x.digits[i] == '9') x.digits[i--] = '0';
    if (i >= 0) {
      ++x.digits[i];
    } else {
      x.digits.insert(x.digits.begin(), '1');
      ++x.exp10;
    }
  }
  const std::size_t last = x.digits.find_last_not_of('0');
  if (last == std::string::npos) {
    x.digits.clear();
    x.exp10 = 0;
  } else {
    x.digits.resize(last + 1);
  }
}

std::string Stars(int w) { return std::string(std::max(w, 1), '*'); }

std::string RightJustify(const std::string& text, int w) {
  if (w <= 0) return text;
  if (static_cast<int>(text.size()) > w) return Stars(w);
  return std::string(w - text.size(), ' ') + text;
}

std::string SignText(bool negative, bool plus) { return negative ? "-" : (plus ? "+" : ""); }

// Infinity and NaN as gfortran writes them in a field of width w (0: minimal).
std::string NonFinite(double value, int w, bool plus) {
  if (std::isnan(value)) return w == 0 ? "NaN" : (w < 3 ? Stars(w) : RightJustify("NaN", w));
  const std::string sign = SignText(value < 0, plus);
  if (w == 0) return sign + "Infinity";
  const int room = w - static_cast<int>(sign.size());
  if (room < 3) return Stars(w);
  return RightJustify(sign + (room >= 8 ? "Infinity" : "Inf"), w);
}

struct RealStyle {
  bool plus = false;  // SP in force
  int scale = 0;      // kP
};

// Fixed form of value rounded to d decimals: sign, integer digits (empty for zero), decimals.
struct FixedParts {
  std::string sign, int_part, frac;
};

FixedParts Fixed(double value, int d, const RealStyle& style) {
  Decimal x = ExactDecimal(value);
  if (!x.IsZero()) x.exp10 += style.scale;
  RoundDigits(x, x.exp10 + d);
  FixedParts f;
  f.sign = SignText(std::signbit(value), style.plus);
  for (int i = 0; i < x.exp10; ++i) f.int_part.push_back(x.Digit(i));
  for (int j = 0; j < d; ++j) f.frac.push_back(x.Digit(x.exp10 + j));
  return f;
}

std::string EditFStyled(double value, int w, int d, const RealStyle& style) {
  if (!std::isfinite(value)) return NonFinite(value, w, style.plus);
  const FixedParts f = Fixed(value, d, style);
  if (f.int_part.empty()) {
    // The zero before the point is optional: dropped when the field is too narrow, and in
    // F0.d with decimals, as gfortran does.
    const std::string with_zero = f.sign + "0." + f.frac;
    const std::string without = f.sign + "." + f.frac;
    if (w == 0) return d > 0 ? without : with_zero;
    if (static_cast<int>(with_zero.size()) <= w || d == 0) return RightJustify(with_zero, w);
    return RightJustify(without, w);
  }
  return RightJustify(f.sign + f.int_part + "." + f.frac, w);
}

// Exponent text of an E-type field; empty when it does not fit.
std::string ExponentText(int exponent, int e, char letter) {
  const int mag = std::abs(exponent);
  const char sign = exponent < 0 ? '-' : '+';
  std::string digits = std::to_string(mag);
  if (e > 0) {
    if (static_cast<int>(digits.size()) > e) return {};
    return std::string(1, letter) + sign + std::string(e - digits.size(), '0') + digits;
  }
  if (e < 0) return std::string(1, letter) + sign + digits;  // minimal form of G0
  if (mag <= 99) return std::string(1, letter) + sign + (mag < 10 ? "0" : "") + digits;
  if (mag <= 999) return std::string(1, sign) + digits;
  return {};
}

// E (and D) editing with scale factor; es selects the scientific form d1.d2...
std::string EditEStyled(double value, int w, int d, int e, char letter, bool es, const RealStyle& style) {
  if (!std::isfinite(value)) return NonFinite(value, w, style.plus);
  Decimal x = ExactDecimal(value);
  const int k = es ? 1 : style.scale;
  if (!es && (k <= -d || k >= d + 2)) return Stars(w);
  const int sig = es ? d + 1 : (k <= 0 ? d + k : d + 1);
  RoundDigits(x, sig);
  const int exponent = x.IsZero() ? 0 : x.exp10 - k;
  std::string mantissa;
  if (k <= 0) {
    mantissa = "0." + std::string(-k, '0');
    for (int i = 0; i < sig; ++i) mantissa.push_back(x.Digit(i));
  } else {
    for (int i = 0; i < k; ++i) mantissa.push_back(x.Digit(i));
    mantissa.push_back('.');
    for (int i = k; i < sig; ++i) mantissa.push_back(x.Digit(i));
  }
  const std::string exp_text = ExponentText(exponent, e, letter);
  if (exp_text.empty()) return Stars(w);
  const std::string sign = SignText(std::signbit(value), style.plus);
  std::string text = sign + mantissa + exp_text;
  if (w > 0 && static_cast<int>(text.size()) > w && k <= 0) text = sign + mantissa.substr(1) + exp_text;
  return RightJustify(text, w);
}

std::string EditGStyled(double value, int w, int d, int e, const RealStyle& style) {
  if (!std::isfinite(value)) return NonFinite(value, w, style.plus);
  const int blanks = w == 0 ? 0 : (e > 0 ? e + 2 : 4);
  const int fw = w == 0 ? 0 : w - blanks;
  Decimal x = ExactDecimal(value);
  const bool zero = x.IsZero();
  RoundDigits(x, d);
  // Zero takes d - 1 decimals; a value of 0.1 to 10^d after rounding takes d - s decimals for s
  // digits before the point.
  int decimals = -1;
  if (zero) decimals = std::max(d - 1, 0);
  else if (x.exp10 >= 0 && x.exp10 <= d) decimals = d - x.exp10;
  if (decimals >= 0) {
    if (w > 0 && fw <= 0) return Stars(w);
    const std::string f = EditFStyled(value, fw, decimals, {style.plus, 0});
    if (f[0] == '*') return Stars(w);
    return f + std::string(blanks, ' ');
  }
  return EditEStyled(value, w, d, w == 0 && e == 0 ? -1 : e, 'E', false, style);
}

std::string EditIStyled(long value, int w, int m, bool plus) {
  const unsigned long mag = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  std::string digits = std::to_string(mag);
  if (m == 0 && value == 0) digits.clear();
  if (m > 0 && static_cast<int>(digits.size()) < m) digits.insert(0, m - digits.size(), '0');
  if (w > 0 && m > w) return Stars(w);
  std::string text = SignText(value < 0, plus) + digits;
  if (w == 0) return text;
  return RightJustify(text, w);
}

// ---------------------------------------------------------------------------------------------
// Format texts.

enum class Op { I, F, E, ES, D, G, A, L, X, T, TL, TR, Slash, Colon, Literal, SignPlus, SignDefault, BlankNull, BlankZero, Scale };

struct Item {
  Item(Op o) : op(o) {}
  Op op;
  int w = -1;  // -1: absent
  int d = -1;
  int e = -1;
  int n = 0;  // positions for X/T/TL/TR, the scale factor for P
  std::string text;
  bool IsData() const {
    return op == Op::I || op == Op::F || op == Op::E || op == Op::ES || op == Op::D || op == Op::G ||
           op == Op::A || op == Op::L;
  }
};

struct Program {
  std::vector<Item> items;
  std::size_t revert = 0;  // where format reversion starts
  bool has_data = false;
};

constexpr std::size_t kMaxItems = 1000000;  // descriptors after expanding repeat counts
constexpr int kMaxNumber = 1000000;         // widths, positions and repeat counts
constexpr int kMaxDepth = 100;              // nested groups; deeper nesting would exhaust the stack

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  std::optional<Program> Parse() {
    Program p;
    SkipBlanks();
    if (!Eat('(')) return std::nullopt;
    if (!ParseList(p.items, 1, &p.revert) || too_large_) return std::nullopt;
    SkipBlanks();
    if (i_ != s_.size()) return std::nullopt;
    p.has_data = std::any_of(p.items.begin(), p.items.end(), [](const Item& it) { return it.IsData(); });
    return p;
  }

 private:
  void SkipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  char Peek() {
    SkipBlanks();
    return i_ < s_.size() ? UpperCaseOf(s_[i_]) : '\0';
  }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  // An unsigned number (blanks inside are allowed, as in fixed-form source); -1 when none. A
  // number beyond kMaxNumber makes the format invalid, so that a format read from a file cannot
  // ask for fields of gigabytes.
  int Number() {
    SkipBlanks();
    if (i_ >= s_.size() || !IsDigit(s_[i_])) return -1;
    long v = 0;
    while (true) {
      SkipBlanks();
      if (i_ >= s_.size() || !IsDigit(s_[i_])) break;
      v = std::min(v * 10 + (s_[i_++] - '0'), kMaxNumber + 1L);
    }
    if (v > kMaxNumber) too_large_ = true;
    return static_cast<int>(v);
  }
  bool Keyword(std::string_view word) {
    SkipBlanks();
    if (s_.size() - i_ < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
      if (UpperCaseOf(s_[i_ + k]) != word[k]) return false;
    i_ += word.size();
    return true;
  }

  // Items up to the closing parenthesis of this level.
  bool ParseList(std::vector<Item>& out, int depth, std::size_t* revert) {
    while (true) {
      const char c = Peek();
      if (c == '\0') return false;
      if (c == ')') {
        ++i_;
        return true;
      }
      if (c == ',') {
        ++i_;
        continue;
      }
      if (!ParseItem(out, depth, revert)) return false;
      if (out.size() > kMaxItems) return false;
    }
  }

  bool ParseItem(std::vector<Item>& out, int depth, std::size_t* revert) {
    char c = Peek();
    if (c == '\'' || c == '"') return ParseLiteral(out);
    if (c == '/') {
      ++i_;
      out.push_back({Op::Slash});
      return true;
    }
    if (c == ':') {
      ++i_;
      out.push_back({Op::Colon});
      return true;
    }
    int sign = 0;
    if (c == '-' || c == '+') {
      sign = c == '-' ? -1 : 1;
      ++i_;
    }
    const int repeat = Number();
    c = Peek();
    if (c == 'P') {  // scale factor kP
      if (repeat < 0) return false;
      ++i_;
      Item it{Op::Scale};
      it.n = sign < 0 ? -repeat : repeat;
      out.push_back(it);
      return true;
    }
    if (sign != 0) return false;
    if (repeat == 0) return false;
    if (c == '(') {
      if (depth >= kMaxDepth) return false;
      ++i_;
      std::vector<Item> group;
      if (!ParseList(group, depth + 1, nullptr)) return false;
      const int times = repeat < 0 ? 1 : repeat;
      if (group.size() * static_cast<std::size_t>(times) > kMaxItems) return false;
      if (depth == 1 && revert) *revert = out.size();
      for (int t = 0; t < times; ++t) out.insert(out.end(), group.begin(), group.end());
      return true;
    }
    if (c == '/') {
      ++i_;
      for (int t = 0; t < std::max(repeat, 1); ++t) out.push_back({Op::Slash});
      return true;
    }
    if (c == 'X') {
      ++i_;
      Item it{Op::X};
      it.n = repeat < 0 ? 1 : repeat;
      out.push_back(it);
      return true;
    }
    if (c == '\'' || c == '"') return false;
    if (repeat < 0) {
      if (Keyword("SP")) return Push(out, Op::SignPlus);
      if (Keyword("SS")) return Push(out, Op::SignDefault);
      if (Keyword("BN")) return Push(out, Op::BlankNull);
      if (Keyword("BZ")) return Push(out, Op::BlankZero);
      // Rounding modes: every field rounds half away from zero here.
      if (Keyword("RC") || Keyword("RU") || Keyword("RD") || Keyword("RZ") || Keyword("RN") || Keyword("RP")) return true;
      std::optional<Op> tab;
      if (Keyword("TL")) tab = Op::TL;
      else if (Keyword("TR")) tab = Op::TR;
      else if (Keyword("T")) tab = Op::T;
      if (tab) {
        Item it{*tab};
        it.n = Number();
        if (it.n < 0 || (it.op == Op::T && it.n < 1)) return false;
        out.push_back(it);
        return true;
      }
      if (Keyword("S")) return Push(out, Op::SignDefault);
    }
    Item it{Op::I};
    if (Keyword("ES")) it.op = Op::ES;
    else if (Keyword("I")) it.op = Op::I;
    else if (Keyword("F")) it.op = Op::F;
    else if (Keyword("E")) it.op = Op::E;
    else if (Keyword("D")) it.op = Op::D;
    else if (Keyword("G")) it.op = Op::G;
    else if (Keyword("A")) it.op = Op::A;
    else if (Keyword("L")) it.op = Op::L;
    else return false;
    it.w = Number();
    if (Peek() == '.') {
      ++i_;
      it.d = Number();
      if (it.d < 0) return false;
    }
    if ((it.op == Op::E || it.op == Op::ES || it.op == Op::G) && it.d >= 0 && Peek() == 'E') {
      ++i_;
      it.e = Number();
      if (it.e <= 0) return false;
    }
    if (!Complete(it)) return false;
    for (int t = 0; t < std::max(repeat, 1); ++t) out.push_back(it);
    return true;
  }

  // Widths the descriptor needs; w = 0 (minimal width) only where Fortran allows it.
  static bool Complete(Item& it) {
    switch (it.op) {
      case Op::I:
        return it.w >= 0;
      case Op::F:
        return it.w >= 0 && it.d >= 0;
      case Op::E:
      case Op::ES:
      case Op::D:
        return it.w > 0 && it.d >= 0;
      case Op::G:
        if (it.w < 0) return false;
        return it.w == 0 || it.d >= 0;
      case Op::A:
        return it.d < 0;
      case Op::L:
        return it.d < 0;
      default:
        return true;
    }
  }

  static bool Push(std::vector<Item>& out, Op op) {
    out.push_back({op});
    return true;
  }

  bool ParseLiteral(std::vector<Item>& out) {
    SkipBlanks();
    const char quote = s_[i_++];
    Item it{Op::Literal};
    while (true) {
      if (i_ >= s_.size()) return false;
      const char c = s_[i_++];
      if (c == quote) {
        if (i_ < s_.size() && s_[i_] == quote) {
          it.text.push_back(quote);
          ++i_;
          continue;
        }
        break;
      }
      it.text.push_back(c);
    }
    out.push_back(it);
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  bool too_large_ = false;
};

std::optional<Program> ParseFormat(std::string_view format) { return Parser(format).Parse(); }

// Position (from 0) after an X, T, TL or TR descriptor; left moves stop at the record start.
long TabPosition(const Item& it, long pos) {
  switch (it.op) {
    case Op::TL:
      return std::max(pos - it.n, 0L);
    case Op::T:
      return it.n - 1L;
    default:
      return pos + it.n;
  }
}

// ---------------------------------------------------------------------------------------------
// Writing.

class RecordWriter {
 public:
  void Put(std::string_view text) {
    if (pos_ > rec_.size()) rec_.resize(pos_, ' ');
    const std::size_t overlap = std::min(text.size(), rec_.size() - pos_);
    rec_.replace(pos_, overlap, text);
    pos_ += text.size();
  }
  void Move(long to) { pos_ = static_cast<std::size_t>(to); }
  long Pos() const { return static_cast<long>(pos_); }
  void EndRecord() {
    records_.push_back(std::move(rec_));
    rec_.clear();
    pos_ = 0;
  }
  std::vector<std::string> Finish() {
    EndRecord();
    return std::move(records_);
  }

 private:
  std::vector<std::string> records_;
  std::string rec_;
  std::size_t pos_ = 0;
};

std::optional<double> RealOf(const FormatValue& v) {
  if (auto p = std::get_if<float>(&v)) return *p;
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<int>(&v)) return *p;
  if (auto p = std::get_if<long>(&v)) return static_cast<double>(*p);
  return std::nullopt;
}

std::optional<long> IntegerOf(const FormatValue& v) {
  if (auto p = std::get_if<int>(&v)) return *p;
  if (auto p = std::get_if<long>(&v)) return *p;
  return std::nullopt;
}

// The field of one data descriptor; empty optional when the value does not suit it.
std::optional<std::string> EditValue(const Item& it, const FormatValue& v, const RealStyle& style) {
  const int w = it.w;
  switch (it.op) {
    case Op::I:
      if (auto k = IntegerOf(v)) return EditIStyled(*k, w, it.d, style.plus);
      return std::nullopt;
    case Op::F:
      if (auto x = RealOf(v)) return EditFStyled(*x, w, it.d, style);
      return std::nullopt;
    case Op::E:
    case Op::D:
    case Op::ES:
      if (auto x = RealOf(v))
        return EditEStyled(*x, w, it.d, std::max(it.e, 0), it.op == Op::D ? 'D' : 'E', it.op == Op::ES, style);
      return std::nullopt;
    case Op::G:
      if (auto k = IntegerOf(v)) return EditIStyled(*k, w, -1, style.plus);
      if (auto b = std::get_if<bool>(&v)) return std::string(std::max(w - 1, 0), ' ') + (*b ? "T" : "F");
      if (auto s = std::get_if<std::string_view>(&v)) {
        if (w == 0) return std::string(*s);
        return static_cast<int>(s->size()) >= w ? std::string(s->substr(0, w)) : std::string(w - s->size(), ' ') + std::string(*s);
      }
      if (auto x = RealOf(v)) {
        int d = it.d;
        if (w == 0 && d < 0) d = std::holds_alternative<double>(v) ? 17 : 9;
        return EditGStyled(*x, w, d, std::max(it.e, 0), style);
      }
      return std::nullopt;
    case Op::A:
      if (auto s = std::get_if<std::string_view>(&v)) {
        if (w < 0) return std::string(*s);
        if (static_cast<int>(s->size()) >= w) return std::string(s->substr(0, w));
        return std::string(w - s->size(), ' ') + std::string(*s);
      }
      return std::nullopt;
    case Op::L:
      if (auto b = std::get_if<bool>(&v)) return std::string(std::max(w - 1, 0), ' ') + (*b ? "T" : "F");
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

int RunWrite(const Program& p, std::span<const FormatValue> values, std::vector<std::string>& records) {
  RecordWriter out;
  RealStyle style;
  int status = 0;
  std::size_t vi = 0;
  std::size_t pc = 0;
  while (true) {
    if (pc == p.items.size()) {
      if (vi == values.size()) break;
      if (!p.has_data) {
        status = iostat::kBadFormat;
        break;
      }
      out.EndRecord();
      pc = p.revert;
      continue;
    }
    const Item& it = p.items[pc++];
    if (it.IsData()) {
      if (vi == values.size()) break;
      auto field = EditValue(it, values[vi++], style);
      if (!field) {
        status = iostat::kBadFormat;
        field = Stars(it.w > 0 ? it.w : 1);
      }
      out.Put(*field);
      continue;
    }
    switch (it.op) {
      case Op::Colon:
        if (vi == values.size()) pc = p.items.size();
        break;
      case Op::Literal:
        out.Put(it.text);
        break;
      case Op::Slash:
        out.EndRecord();
        break;
      case Op::X:
      case Op::TR:
      case Op::TL:
      case Op::T:
        out.Move(TabPosition(it, out.Pos()));
        break;
      case Op::SignPlus:
        style.plus = true;
        break;
      case Op::SignDefault:
        style.plus = false;
        break;
      case Op::Scale:
        style.scale = it.n;
        break;
      default:
        break;
    }
  }
  records = out.Finish();
  return status;
}

// ---------------------------------------------------------------------------------------------
// List-directed output.

// gfortran's list-directed real: d significant digits, fixed when 0.1 <= |x| < 10^d after
// rounding, else d1.d2...E+xx; the mantissa right-justified in mw columns, then the exponent or
// as many blanks.
std::string ListDirectedReal(double value, int d, int mw, int ew) {
  if (!std::isfinite(value)) return RightJustify(NonFinite(value, 0, false), mw + ew);
  Decimal x = ExactDecimal(value);
  RoundDigits(x, d);
  const std::string sign = std::signbit(value) ? "-" : "";
  if (x.IsZero() || (x.exp10 >= 0 && x.exp10 <= d)) {
    const FixedParts f = Fixed(value, x.IsZero() ? d - 1 : d - x.exp10, {});
    return RightJustify(f.sign + (f.int_part.empty() ? "0" : f.int_part) + "." + f.frac, mw) + std::string(ew, ' ');
  }
  std::string mantissa = sign + x.Digit(0) + ".";
  for (int i = 1; i < d; ++i) mantissa.push_back(x.Digit(i));
  return RightJustify(mantissa, mw) + ExponentText(x.exp10 - 1, ew - 2, 'E');
}

std::string ListDirectedItem(const FormatValue& v) {
  if (auto p = std::get_if<int>(&v)) return EditIStyled(*p, 11, -1, false);
  if (auto p = std::get_if<long>(&v)) return EditIStyled(*p, 20, -1, false);
  if (auto p = std::get_if<float>(&v)) return ListDirectedReal(*p, 9, 12, 4);
  if (auto p = std::get_if<double>(&v)) return ListDirectedReal(*p, 17, 20, 5);
  if (auto p = std::get_if<bool>(&v)) return *p ? "T" : "F";
  return std::string(std::get<std::string_view>(v));
}

// ---------------------------------------------------------------------------------------------
// Reading.

std::string FieldWithoutBlanks(std::string_view field, bool blank_zero) {
  std::string s;
  // BZ turns embedded and trailing blanks into zeros; leading blanks never count.
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return s;
  for (std::size_t k = first; k < field.size(); ++k) {
    const char c = field[k];
    if (c == ' ') {
      if (blank_zero) s.push_back('0');
    } else if (c != '\t') {
      s.push_back(c);
    }
  }
  return s;
}

// Skips a leading sign (k = 1); true when it is '-'.
bool LeadingSign(std::string_view s, std::size_t& k) {
  k = 0;
  if (s.empty() || (s[0] != '+' && s[0] != '-')) return false;
  k = 1;
  return s[0] == '-';
}

// An integer field; false when it is not one or out of the 8-byte range.
bool ParseIntegerField(const std::string& s, long& value) {
  if (s.empty()) {
    value = 0;
    return true;
  }
  std::size_t k = 0;
  const bool negative = LeadingSign(s, k);
  if (k == s.size()) return false;
  std::uint64_t mag = 0;
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  for (; k < s.size(); ++k) {
    if (!IsDigit(s[k])) return false;
    const unsigned digit = static_cast<unsigned>(s[k] - '0');
    if (mag > (limit - digit) / 10) return false;
    mag = mag * 10 + digit;
  }
  value = negative ? static_cast<long>(0 - mag) : static_cast<long>(mag);
  return true;
}

// Larger decimal exponents are refused even on a zero mantissa, as the compiler does.
constexpr long kMaxExponent = 10000;

// A real field as a compiler reads it: sign, digits with an optional point (d implied decimals
// when there is none), an exponent written E, D or Q with an optional sign, or a bare sign;
// Inf, Infinity and NaN. T is float or double so that the value is rounded once.
template <typename T>
bool ParseRealField(const std::string& s, int d, T& value) {
  if (s.empty()) {
    value = 0;
    return true;
  }
  std::size_t k = 0;
  const bool negative = LeadingSign(s, k);
  const std::string_view rest = std::string_view(s).substr(k);
  if (rest.empty()) {  // a sign alone reads as zero, as the compiler reads it
    value = 0;
    return true;
  }
  if (EqualNoCase(rest, "INF") || EqualNoCase(rest, "INFINITY")) {
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return true;
  }
  if (EqualNoCase(rest, "NAN")) {
    value = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  std::string digits;  // the mantissa digits, without the point
  int point = -1;      // digits before the point, -1 when none
  for (; k < s.size(); ++k) {
    const char c = s[k];
    if (IsDigit(c)) {
      digits.push_back(c);
    } else if (c == '.' && point < 0) {
      point = static_cast<int>(digits.size());
    } else {
      break;
    }
  }
  long exponent = 0;
  if (k < s.size()) {
    const char c = UpperCaseOf(s[k]);
    if (c == 'E' || c == 'D' || c == 'Q') ++k;
    else if (c != '+' && c != '-') return false;
    bool exp_negative = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) exp_negative = s[k++] == '-';
    if (k == s.size()) return false;
    for (; k < s.size(); ++k) {
      if (!IsDigit(s[k])) return false;
      exponent = exponent * 10 + (s[k] - '0');
      if (exponent > kMaxExponent) return false;
    }
    if (exp_negative) exponent = -exponent;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {  // no digit, or only zeros: a zero, as the compiler reads it
    value = negative ? -T(0) : T(0);
    return true;
  }
  if (point < 0) {
    point = static_cast<int>(digits.size());
    exponent -= d;
  }
  // Decimal exponent of the leading digit, for telling overflow from underflow.
  const long order = point - static_cast<long>(first) + exponent;
  const std::string text = digits + "e" + std::to_string(exponent - (static_cast<long>(digits.size()) - point));
  T parsed{};
  auto res = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (res.ec == std::errc::result_out_of_range) {
    if (order > 0) return false;
    parsed = 0;
  } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
}

bool ParseLogicalField(std::string_view field, bool& value) {
  std::size_t k = field.find_first_not_of(' ');
  if (k == std::string_view::npos) return false;
  if (field[k] == '.') ++k;
  if (k >= field.size()) return false;
  const char c = UpperCaseOf(field[k]);
  if (c != 'T' && c != 'F') return false;
  value = c == 'T';
  return true;
}

class RecordReader {
 public:
  explicit RecordReader(std::string_view text) {
    std::size_t start = 0;
    while (true) {
      const std::size_t nl = text.find('\n', start);
      records_.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
  }
  // The next w characters of the record, blank beyond its end.
  std::string Take(std::size_t w) {
    const std::string_view rec = records_[current_];
    std::string field(w, ' ');
    if (pos_ < rec.size()) {
      const std::size_t n = std::min(w, rec.size() - pos_);
      field.replace(0, n, rec.substr(pos_, n));
    }
    pos_ += w;
    return field;
  }
  std::size_t Remaining() const {
    const std::size_t len = records_[current_].size();
    return pos_ < len ? len - pos_ : 0;
  }
  void Move(long to) { pos_ = static_cast<std::size_t>(to); }
  long Pos() const { return static_cast<long>(pos_); }
  bool NextRecord() {
    if (current_ + 1 >= records_.size()) return false;
    ++current_;
    pos_ = 0;
    return true;
  }

 private:
  std::vector<std::string_view> records_;
  std::size_t current_ = 0;
  std::size_t pos_ = 0;
};

template <typename T>
bool StoreInteger(long v, T* target) {
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
  *target = static_cast<T>(v);
  return true;
}

// Reads one field for one target; false on a bad field.
bool ReadItem(const Item& it, RecordReader& in, const FormatTarget& target, bool blank_zero) {
  Op op = it.op;
  if (op == Op::G) {
    if (std::holds_alternative<int*>(target) || std::holds_alternative<long*>(target)) op = Op::I;
    else if (std::holds_alternative<bool*>(target)) op = Op::L;
    else if (std::holds_alternative<std::string*>(target)) op = Op::A;
    else op = Op::F;
  }
  if (op == Op::A) {
    auto s = std::get_if<std::string*>(&target);
    if (!s) return false;
    std::size_t w = it.w >= 0 ? static_cast<std::size_t>(it.w) : ((*s)->empty() ? in.Remaining() : (*s)->size());
    **s = in.Take(w);
    return true;
  }
  if (it.w <= 0) return false;
  const std::string field = in.Take(static_cast<std::size_t>(it.w));
  if (op == Op::L) {
    auto b = std::get_if<bool*>(&target);
    return b && ParseLogicalField(field, **b);
  }
  const std::string s = FieldWithoutBlanks(field, blank_zero);
  if (op == Op::I) {
    long v = 0;
    if (!ParseIntegerField(s, v)) return false;
    if (auto p = std::get_if<int*>(&target)) return StoreInteger(v, *p);
    if (auto p = std::get_if<long*>(&target)) return StoreInteger(v, *p);
    if (auto p = std::get_if<float*>(&target)) return **p = static_cast<float>(v), true;
    if (auto p = std::get_if<double*>(&target)) return **p = static_cast<double>(v), true;
    return false;
  }
  const int d = std::max(it.d, 0);
  if (auto p = std::get_if<float*>(&target)) {
    float v = 0;
    if (!ParseRealField(s, d, v)) return false;
    **p = v;
    return true;
  }
  if (auto p = std::get_if<double*>(&target)) {
    double v = 0;
    if (!ParseRealField(s, d, v)) return false;
    **p = v;
    return true;
  }
  return false;
}

int RunRead(const Program& p, std::string_view record, std::span<const FormatTarget> targets) {
  RecordReader in(record);
  bool blank_zero = false;
  std::size_t ti = 0;
  std::size_t pc = 0;
  while (ti < targets.size()) {
    if (pc == p.items.size()) {
      if (!p.has_data) return iostat::kBadFormat;
      if (!in.NextRecord()) return iostat::kEndOfFile;
      pc = p.revert;
      continue;
    }
    const Item& it = p.items[pc++];
    if (it.IsData()) {
      if (!ReadItem(it, in, targets[ti++], blank_zero)) return iostat::kBadValue;
      continue;
    }
    switch (it.op) {
      case Op::Slash:
        if (!in.NextRecord()) return iostat::kEndOfFile;
        break;
      case Op::X:
      case Op::TR:
      case Op::TL:
      case Op::T:
        in.Move(TabPosition(it, in.Pos()));
        break;
      case Op::Literal:
        in.Move(in.Pos() + static_cast<long>(it.text.size()));
        break;
      case Op::BlankNull:
        blank_zero = false;
        break;
      case Op::BlankZero:
        blank_zero = true;
        break;
      default:
        break;
    }
  }
  return iostat::kOk;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int FormatRecords(std::string_view format, std::span<const FormatValue> values, std::vector<std::string>& records) {
  records.clear();
  const auto program = ParseFormat(format);
  if (!program) return iostat::kBadFormat;
  return RunWrite(*program, values, records);
}

std::vector<std::string> FormatRecords(std::string_view format, std::span<const FormatValue> values) {
  std::vector<std::string> records;
  if (FormatRecords(format, values, records) == iostat::kBadFormat && records.empty()) records.push_back("*");
  return records;
}

std::vector<std::string> FormatRecords(std::string_view format, std::initializer_list<FormatValue> values) {
  return FormatRecords(format, std::span<const FormatValue>(values.begin(), values.size()));
}

std::string FormatText(std::string_view format, std::span<const FormatValue> values) {
  const std::vector<std::string> records = FormatRecords(format, values);
  std::string text = records.front();
  for (std::size_t k = 1; k < records.size(); ++k) text += "\n" + records[k];
  return text;
}

std::string FormatText(std::string_view format, std::initializer_list<FormatValue> values) {
  return FormatText(format, std::span<const FormatValue>(values.begin(), values.size()));
}

int WriteFormatted(int unit, std::string_view format, std::span<const FormatValue> values) {
  std::vector<std::string> records;
  const int status = FormatRecords(format, values, records);
  if (status != 0) return status;
  for (const std::string& r : records) {
    const int s = UnitWriteLine(unit, r);
    if (s != 0) return s;
  }
  return 0;
}

int WriteFormatted(int unit, std::string_view format, std::initializer_list<FormatValue> values) {
  return WriteFormatted(unit, format, std::span<const FormatValue>(values.begin(), values.size()));
}

std::string ListDirectedText(std::span<const FormatValue> values) {
  std::string text = " ";
  bool previous_text = false;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const bool is_text = std::holds_alternative<std::string_view>(values[k]);
    if (k > 0 && !(is_text && previous_text)) text.push_back(' ');
    text += ListDirectedItem(values[k]);
    previous_text = is_text;
  }
  return text;
}

std::string ListDirectedText(std::initializer_list<FormatValue> values) {
  return ListDirectedText(std::span<const FormatValue>(values.begin(), values.size()));
}

int WriteListDirected(int unit, std::span<const FormatValue> values) {
  return UnitWriteLine(unit, ListDirectedText(values));
}

int WriteListDirected(int unit, std::initializer_list<FormatValue> values) {
  return WriteListDirected(unit, std::span<const FormatValue>(values.begin(), values.size()));
}

int ReadFormatted(std::string_view format, std::string_view record, std::span<const FormatTarget> targets) {
  const auto program = ParseFormat(format);
  if (!program) return iostat::kBadFormat;
  return RunRead(*program, record, targets);
}

int ReadFormatted(std::string_view format, std::string_view record, std::initializer_list<FormatTarget> targets) {
  return ReadFormatted(format, record, std::span<const FormatTarget>(targets.begin(), targets.size()));
}

std::string EditI(long value, int w, int m) { return EditIStyled(value, w, m, false); }
std::string EditF(double value, int w, int d) { return EditFStyled(value, w, d, {}); }
std::string EditE(double value, int w, int d, int e) { return EditEStyled(value, w, d, e, 'E', false, {}); }
std::string EditES(double value, int w, int d, int e) { return EditEStyled(value, w, d, e, 'E', true, {}); }
std::string EditG(double value, int w, int d, int e) { return EditGStyled(value, w, d, e, {}); }

bool IsValidFormat(std::string_view format) { return ParseFormat(format).has_value(); }

}  // namespace ket
