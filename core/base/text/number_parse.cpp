#include "core/base/text/number_parse.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>

#include "core/base/numerics/rounding.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

int GetnumStatus = 0;
std::string GetnumMessage;
FixedArray<int, 3, 3> TrailingIntMatrix;
int TrailingMatrixGiven = 0;

namespace {

// Index of c in the number-character set "0123456789.-+" (1 to 13), 0 when absent: 1 to 10 are
// the digits 0 to 9, 11 the point, 12 the minus and 13 the plus sign.
constexpr std::string_view kNumberChars = "0123456789.-+";
constexpr int kPointIndex = 11;

int NumberCharIndex(char c) {
  const auto at = kNumberChars.find(c);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// acc * 10 + d, held at INT_MAX instead of overflowing on absurdly long digit strings.
int AppendDigit(int acc, int d) {
  if (acc > (INT_MAX - d) / 10) return INT_MAX;
  return acc * 10 + d;
}

// 10^n by repeated squaring in double precision, rounded once to float.
float IntegerPowerOfTen(int n) {
  unsigned int u = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
  double x = 10.0;
  double y = (u % 2 != 0) ? x : 1.0;
  while ((u >>= 1) != 0) {
    x = x * x;
    if (u % 2 != 0) y = y * x;
  }
  return static_cast<float>(n < 0 ? 1.0 / y : y);
}

// 1-based position of the first c in text, 0 when none.
int FirstPosition(std::string_view text, char c) {
  const auto at = text.find(c);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The mantissa digits of word positions start..mend (1-based): each digit d adds d * 10^p, p
// being the power of ten of the digit's place as counted from the word's first point; the digits
// before the point also make the integer part ival. False at a sign or a character outside the
// number set.
bool AccumulateMantissa(std::string_view word, int start, int mend, float& value, int& ival) {
  const int dot = FirstPosition(word, '.');
  int p = (dot > 0 ? dot : mend + 1) - start - 1;
  int k = p;
  value = 0.0f;
  ival = 0;
  for (int i = start; i <= mend; ++i) {
    const int index = NumberCharIndex(word[i - 1]);
    if (index == 0 || index > kPointIndex) return false;
    if (index == kPointIndex) continue;
    const int d = index - 1;
    // A zero digit adds nothing; skipping it keeps 0 * 10^p from giving NaN where the float
    // power overflows (a long run of zeros).
    if (d != 0) value = value + static_cast<float>(d) * std::pow(10.0f, static_cast<float>(p));
    if (k >= 0) ival = AppendDigit(ival, d);
    --k;
    --p;
  }
  return true;
}

// The signed mantissa of word positions 1..mend: an optional leading "-", then digits and
// points; the integer part takes the sign too.
bool SignedMantissa(std::string_view word, int mend, float& value, int& ival) {
  const bool negative = word.front() == '-';
  float magnitude = 0.0f;
  int integer = 0;
  if (!AccumulateMantissa(word, negative ? 2 : 1, mend, magnitude, integer)) return false;
  value = magnitude * (negative ? -1.0f : 1.0f);
  ival = negative ? -integer : integer;
  return true;
}

// Word rule of ReadNumbersFromText: the whole word is the mantissa.
bool StrictWordValue(std::string_view word, float& value, int& ival) {
  return SignedMantissa(word, static_cast<int>(word.size()), value, ival);
}

bool LenientWordValue(std::string_view word, float& value, int& ival) {
  value = WordToReal(word);
  ival = Nint(value);
  return true;
}

using WordRule = bool (*)(std::string_view word, float& value, int& ival);

void ReadNumbersByRule(std::string& text, std::span<float> reals, std::span<int> integers, int& count,
                       int& request, WordRule rule) {
  int length = 0;
  TidyText(text, length);
  count = 0;
  std::fill(reals.begin(), reals.end(), 0.0f);
  const std::size_t capacity = std::min(reals.size(), integers.size());
  std::string scratch = text;
  std::string word;
  for (;;) {
    int rest = 0;
    int w = 0;
    TakeFirstWord(scratch, rest, word, w);
    if (w == 0) return;
    if (static_cast<std::size_t>(count) == capacity) {
      request = -1;
      return;
    }
    float value = 0.0f;
    int ival = 0;
    if (!rule(std::string_view(word).substr(0, static_cast<std::size_t>(w)), value, ival)) {
      request = -1;
      return;
    }
    reals[count] = value;
    integers[count] = ival;
    ++count;
    if (rest < 1) {
      request = 1;
      return;
    }
    if (count == request) return;
  }
}

// The real-number state machine. States: 1 nothing read, 2 mantissa sign, 3 integer digits,
// 4 point, 5 fraction digits, 6 exponent letter, 7 exponent sign, 8 exponent digits, 9 point in
// the exponent, 10 exponent fraction digits, 11 blank after the number, 12 ended by a separator.
enum CharClass { kBlank, kSign, kSeparator, kPoint, kExponentLetter, kDigit, kOther };

CharClass ClassOf(char c) {
  if (c == ' ' || c == '\t') return kBlank;
  if (c == '+' || c == '-') return kSign;
  if (c == ',' || c == ';') return kSeparator;
  if (c == '.') return kPoint;
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') return kExponentLetter;
  if (IsAsciiDigit(c)) return kDigit;
  return kOther;
}

constexpr int kSeparatorState = 12;
// Next state by [state - 1][class]; 0 stops the walk at that character.
constexpr int kTransition[11][7] = {
    {1, 2, 1, 4, 6, 3, 0},      // 1
    {2, 0, 12, 4, 6, 3, 0},     // 2
    {11, 0, 12, 4, 6, 3, 0},    // 3
    {11, 0, 12, 0, 6, 5, 0},    // 4
    {11, 0, 12, 0, 6, 5, 0},    // 5
    {0, 7, 12, 9, 0, 8, 0},     // 6
    {0, 0, 12, 9, 0, 8, 0},     // 7
    {11, 0, 12, 9, 0, 8, 0},    // 8
    {11, 0, 12, 0, 0, 10, 0},   // 9
    {11, 0, 12, 0, 0, 10, 0},   // 10
    {11, 0, 12, 0, 0, 0, 0},    // 11
};

bool IsFailureState(int state) { return state == 1 || state == 2 || state == 6 || state == 7; }

enum class WalkEnd { kRanOut, kSeparator, kStopped };

struct RealWalk {
  int state = 1;
  WalkEnd end = WalkEnd::kRanOut;
  int position = 0;  // 1-based position of the separator or of the character that stopped the walk
  float value = 0.0f;
};

// Walks text positions 1..length through the state machine and converts what it read:
// value = g * factor * m / f, the factor 10^(h x) an integer power when the exponent has no
// fraction digits and the float power 10^(h x / v) when it has.
RealWalk WalkRealNumber(std::string_view text, int length) {
  RealWalk walk;
  float g = 1.0f;
  float m = 0.0f;
  float f = 1.0f;
  int h = 1;
  int x = 0;
  int v = 1;
  for (int i = 1; i <= length; ++i) {
    const char c = text[i - 1];
    const int next = kTransition[walk.state - 1][ClassOf(c)];
    if (next == 0) {
      walk.end = WalkEnd::kStopped;
      walk.position = i;
      break;
    }
    if (c == '-' && next == 2) g = -1.0f;
    if (c == '-' && next == 7) h = -1;
    if (next == 3 || next == 5) {
      m = m * 10.0f + static_cast<float>(c - '0');
      if (next == 5) f = f * 10.0f;
    }
    if (next == 8 || next == 10) {
      x = AppendDigit(x, c - '0');
      if (next == 10) v = v > INT_MAX / 10 ? INT_MAX : v * 10;
    }
    walk.state = next;
    if (next == kSeparatorState) {
      walk.end = WalkEnd::kSeparator;
      walk.position = i;
      break;
    }
  }
  if (IsFailureState(walk.state)) return walk;
  float factor = 1.0f;
  if (x != 0) {
    const int hx = h < 0 ? -x : x;
    factor = v == 1 ? IntegerPowerOfTen(hx) : std::pow(10.0f, static_cast<float>(hx) / static_cast<float>(v));
  }
  walk.value = g * factor * m / f;
  return walk;
}

// Scans text positions from + 1 .. length: white space before the number is skipped, then
// digits, points and a leading "-" are collected. pos, when given, follows every character
// skipped or collected.
std::string CollectNumberAfter(std::string_view text, int from, int length, int* pos) {
  std::string collected;
  for (int i = std::max(from + 1, 1); i <= length; ++i) {
    const char c = text[i - 1];
    if (collected.empty() && IsWhiteSpace(c)) {
      if (pos != nullptr) *pos = i;
      continue;
    }
    if (!(IsAsciiDigit(c) || c == '.' || (c == '-' && collected.empty()))) break;
    collected += c;
    if (pos != nullptr) *pos = i;
  }
  return collected;
}

void ParseCollectedNumber(const std::string& collected, float& value, int& status) {
  if (collected.empty()) {
    status = 2;
    return;
  }
  ParseRealAndInteger(collected, value, status);
}

// Free-format (list-directed) input of one real: the first value of the text, which ends at a
// blank, comma or slash, read as the format engine reads a real field (sign, digits, point,
// exponent letter E or D with optional sign or a bare sign, rounded once).
bool ReadFreeFormatReal(std::string_view text, float& value) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return false;
  const std::string_view token = text.substr(begin, text.find_first_of(" \t,/", begin) - begin);
  // A mantissa digit must come first: a field reader takes "E5" or "." for zero.
  std::size_t k = 0;
  if (k < token.size() && (token[k] == '+' || token[k] == '-')) ++k;
  if (k < token.size() && token[k] == '.') ++k;
  if (k >= token.size() || !IsAsciiDigit(token[k])) return false;
  const std::string format = "(F" + std::to_string(token.size()) + ".0)";
  return ReadFormatted(format, token, {&value}) == 0;
}

}  // namespace

// --- GETNUM ---

namespace {

void GetnumFail(std::string_view message) {
  GetnumStatus = -1;
  GetnumMessage = message;
}

void GetnumWords(std::string_view text, std::span<float> reals, std::span<int> integers, bool with_integers,
                 int& count) {
  GetnumStatus = 0;
  GetnumMessage.clear();
  count = 0;
  std::fill(reals.begin(), reals.end(), 0.0f);
  std::fill(integers.begin(), integers.end(), 0);
  const std::size_t capacity = with_integers ? std::min(reals.size(), integers.size()) : reals.size();
  std::string work(text);
  ToUpperCase(work);
  std::string word;
  for (;;) {
    int rest = 0;
    int wl = 0;
    SplitFirstWord(work, &rest, &word, &wl);
    if (wl == 0) return;
    if (static_cast<std::size_t>(count) == capacity) {
      GetnumFail(kGetnumArrayFull);
      return;
    }
    for (const char c : std::string_view(word).substr(0, static_cast<std::size_t>(wl))) {
      if (c != 'E' && NumberCharIndex(c) == 0) {
        GetnumFail(kGetnumNotNumber);
        return;
      }
    }
    const int e = FirstPosition(word, 'E');
    float value = 0.0f;
    int ival = 0;
    if (!SignedMantissa(word, e > 0 ? e - 1 : wl, value, ival)) {
      GetnumFail(kGetnumDigitLimit);
      return;
    }
    if (e > 0) {
      int i = e + 1;
      bool negative_exponent = false;
      if (i <= wl && (word[i - 1] == '-' || word[i - 1] == '+')) {
        negative_exponent = word[i - 1] == '-';
        ++i;
      }
      int z = 0;
      for (; i <= wl; ++i) {
        const int index = NumberCharIndex(word[i - 1]);
        if (index < 1 || index > 10) {
          GetnumFail(kGetnumDigitLimit);
          return;
        }
        z = AppendDigit(z, index - 1);
      }
      value = value * IntegerPowerOfTen(negative_exponent ? -z : z);
    }
    reals[count] = value;
    if (with_integers) integers[count] = ival;
    ++count;
    if (rest <= 0) return;
  }
}

}  // namespace

void GETNUM(std::string_view text, std::span<float> reals, std::span<int> integers, int& count) {
  GetnumWords(text, reals, integers, true, count);
}

void GETNUM(std::string_view text, std::span<float> reals, int& count) { GetnumWords(text, reals, {}, false, count); }

// --- Word readers ---

void ReadNumbersFromText(std::string& text, std::span<float> reals, std::span<int> integers, int& count,
                         int& request) {
  ReadNumbersByRule(text, reals, integers, count, request, StrictWordValue);
}

void ReadNumbersFromTextLenient(std::string& text, std::span<float> reals, std::span<int> integers, int& count,
                                int& request) {
  ReadNumbersByRule(text, reals, integers, count, request, LenientWordValue);
}

float WordToReal(std::string_view text) {
  const int n = TextLengthTrimmed(text);
  float value = 0.0f;
  float sign = 1.0f;
  float weight = 0.1f;
  bool fraction = false;
  int i = 0;
  if (n > 0) {
    if (text[0] == '+') {
      i = 1;
    } else if (text[0] == '-') {
      sign = -1.0f;
      i = 1;
    } else if (text[0] == '.') {
      fraction = true;
      i = 1;
    }
  }
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == '.') {
      if (fraction) break;
      fraction = true;
      continue;
    }
    if (!IsAsciiDigit(c)) break;
    const float d = static_cast<float>(c - '0');
    if (fraction) {
      value = value + d * weight;
      weight = weight * 0.1f;
    } else {
      value = value * 10.0f + d;
    }
  }
  return value * sign;
}

void TakeTrailingIntMatrix(std::string& line, int& length) {
  TrailingMatrixGiven = 0;
  int slot = 9;
  std::array<int, 9> held{};
  int L = TextLengthTrimmed(DirectiveLine);
  length = L;
  while (L >= 2) {
    int b = 0;
    for (int i = L - 1; i >= 1; --i) {
      if (DirectiveLine[i - 1] == ' ') {
        b = i;
        break;
      }
    }
    if (b == 0) break;
    std::string word = DirectiveLine.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(L - b));
    std::array<float, kReadNumbersCount> reals{};
    std::array<int, kReadNumbersCount> integers{};
    int count = 0;
    int request = 0;
    ReadNumbersFromText(word, reals, integers, count, request);
    if (request == -1) break;
    // A tenth word and more are removed but not held: the matrix is then not set.
    if (slot >= 1) held[static_cast<std::size_t>(slot - 1)] = integers[0];
    --slot;
    DirectiveLine.replace(static_cast<std::size_t>(b), static_cast<std::size_t>(L - b),
                          static_cast<std::size_t>(L - b), ' ');
    L = TextLengthTrimmed(DirectiveLine);
    length = L;
  }
  line = DirectiveLine.substr(0, static_cast<std::size_t>(L));
  if (slot != 0) return;
  TrailingMatrixGiven = 1;
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 3; ++col) TrailingIntMatrix(row, col) = held[static_cast<std::size_t>(3 * (row - 1) + col - 1)];
}

// --- State-machine readers ---

void ParseRealNumber(std::string_view text, float& value, bool& ok) {
  const int length = TextLengthTrimmed(text);
  const RealWalk walk = WalkRealNumber(text, length);
  ok = !IsFailureState(walk.state) && (walk.end == WalkEnd::kRanOut ||
                                       (walk.end == WalkEnd::kSeparator && walk.position == length));
  value = ok ? walk.value : 0.0f;
}

void ParseRealFields(std::span<const std::string> texts, int n, std::string_view types, std::span<float> values,
                     int& status) {
  status = 0;
  const int fields = std::min({n, TextLengthTrimmed(types), static_cast<int>(texts.size())});
  std::size_t next = 0;
  for (int i = 1; i <= fields; ++i) {
    if (types[static_cast<std::size_t>(i - 1)] != 'R') continue;
    const std::string& field = texts[static_cast<std::size_t>(i - 1)];
    const RealWalk walk = WalkRealNumber(field, TextLengthTrimmed(field));
    if (IsFailureState(walk.state)) {
      status = walk.state;
      return;
    }
    if (next == values.size()) {
      status = -1;
      return;
    }
    values[next++] = walk.value;
  }
}

float StandardUncertaintyOfText(std::string_view text) {
  const std::size_t open = text.find('(');
  const std::size_t close = text.find(')', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || close == std::string_view::npos || close == open + 1) return 0.0f;
  long digits = 0;
  for (std::size_t i = open + 1; i < close; ++i) {
    if (!IsDigit(text[i]) || digits > 99999999) return 0.0f;
    digits = digits * 10 + (text[i] - '0');
  }
  const std::string_view number = text.substr(0, open);
  const std::size_t point = number.find('.');
  int decimals = 0;
  if (point != std::string_view::npos) {
    for (std::size_t i = point + 1; i < number.size() && IsDigit(number[i]); ++i) ++decimals;
  }
  return static_cast<float>(static_cast<double>(digits) / std::pow(10.0, decimals));
}

void ParseRealAndInteger(std::string_view text, float& value, int& status, int* stop) {
  value = 0.0f;
  status = 0;
  const int length = TextLengthTrimmed(text);
  const RealWalk walk = WalkRealNumber(text, length);
  if (IsFailureState(walk.state)) {
    status = walk.state;
  } else {
    value = walk.value;
  }
  if (stop == nullptr) return;
  switch (walk.end) {
    case WalkEnd::kRanOut: *stop = length; break;
    case WalkEnd::kSeparator: *stop = walk.position; break;
    case WalkEnd::kStopped: *stop = walk.position - 1; break;
  }
}

void ParseRealAfter(std::string_view text, int& pos, float& value, int& status) {
  value = 0.0f;
  status = 0;
  const int length = TextLengthTrimmed(text);
  if (pos > length) {
    status = 1;
    return;
  }
  ParseCollectedNumber(CollectNumberAfter(text, pos, length, &pos), value, status);
}

void ParseRealAfterName(std::string_view text, std::string_view name, float& value, int& status) {
  const std::string_view key = name.substr(0, static_cast<std::size_t>(TextLengthTrimmed(name)));
  const auto at = text.find(key);
  if (at == std::string_view::npos) {
    status = 2;
    return;
  }
  value = 0.0f;
  status = 0;
  const int length = TextLengthTrimmed(text);
  const int last = static_cast<int>(at + key.size());  // 1-based position of the name's last character
  if (last + 1 > length) {
    status = 1;
    return;
  }
  ParseCollectedNumber(CollectNumberAfter(text, last, length, nullptr), value, status);
}

void ClearNumberReadError() {
  GetnumStatus = 0;
  GetnumMessage.clear();
}

// --- Digit scans ---

float TextToReal(std::string& text, int& status) {
  status = 0;
  int length = 0;
  TidyText(text, length);
  float sign = 1.0f;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    if (text[0] == '-') sign = -1.0f;
    text[0] = ' ';
    TidyText(text, length);
  }
  const int L = TextLengthTrimmed(text);
  if (L == 0) return 0.0f;
  float value = 0.0f;
  float scale = 1.0f;
  bool fraction = false;
  for (int i = 1; i <= L; ++i) {
    const char c = text[static_cast<std::size_t>(i - 1)];
    if (c == '.') {
      fraction = true;
      continue;
    }
    if (!IsAsciiDigit(c)) {
      status = -1;
      return 0.0f;
    }
    const float d = static_cast<float>(c - '0');
    if (fraction) {
      scale = scale / 10.0f;
      value = value + d * scale;
    } else {
      value = value * 10.0f + d;
    }
  }
  return value * sign;
}

float TextToReal(std::string& text) {
  int status = 0;
  const float value = TextToReal(text, status);
  return status == 0 ? value : std::numeric_limits<float>::quiet_NaN();
}

float TextToRealE(std::string& text, int& status) {
  if (text.find_first_of("eE") == std::string::npos) return TextToReal(text, status);
  float value = 0.0f;
  status = ReadFreeFormatReal(text, value) ? 0 : -1;
  return status == 0 ? value : 0.0f;
}

float TextToRealE(std::string& text) {
  int status = 0;
  const float value = TextToRealE(text, status);
  return status == 0 ? value : std::numeric_limits<float>::quiet_NaN();
}

void ParseSignedInteger(std::string_view text, int& value, int& status, int& last) {
  value = 0;
  status = 1;
  last = 0;
  const int n = static_cast<int>(text.size());
  int i = 0;
  while (i < n && text[i] == ' ') ++i;
  int sign = 1;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') sign = -1;
    ++i;
    while (i < n && text[i] == ' ') ++i;
  }
  if (i >= n || !IsAsciiDigit(text[i])) return;
  long long v = 0;
  for (; i < n && IsAsciiDigit(text[i]); ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > INT_MAX) return;
  }
  value = sign * static_cast<int>(v);
  status = 0;
  last = i;
}

void ReadHeaderNumberAndLength(int unit, std::string& line, int& number, int& header_lines, int* status) {
  number = 0;
  header_lines = 0;
  int result = -1;
  UnitRewind(unit);
  if (UnitReadLine(unit, line) == iostat::kOk && UnitReadLine(unit, line) == iostat::kOk) {
    std::string field = line;
    int conversion = 0;
    const float value = TextToReal(field, conversion);
    if (conversion == 0) {
      number = Nint(value);
      result = 0;
    }
    header_lines = 2;
    while (UnitReadLine(unit, line) == iostat::kOk && !line.empty() && line[0] == '#') ++header_lines;
  }
  UnitRewind(unit);
  if (status != nullptr) *status = result;
}

namespace {
const StartValue kStartValues[] = {GetnumStatus, GetnumMessage, TrailingIntMatrix, TrailingMatrixGiven};
}  // namespace

void ResetNumberParseRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
