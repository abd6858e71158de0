#include "core/base/text/esd_notation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/base/numerics/rounding.hpp"
#include "core/base/text/text.hpp"

namespace ket {
namespace {

constexpr int kFormatCells = 40;
constexpr int kFormatFirstDecimals = 4;
constexpr int kFormatLastDecimalCell = 20;
// 10^d must stay a 32-bit integer.
constexpr int kMostDecimals = 9;
constexpr std::int64_t kLargestEsdNumber = 99999;

void PutCell(std::string& field, int cell, char c) {
  if (cell >= 1 && cell <= static_cast<int>(field.size())) field[static_cast<std::size_t>(cell - 1)] = c;
}

// The digits of n >= 0 leftwards from cell last; returns the cell before the first digit.
int PutDigitsEndingAt(std::string& field, int last, std::int64_t n) {
  int cell = last;
  do {
    PutCell(field, cell--, static_cast<char>('0' + n % 10));
    n /= 10;
  } while (n > 0);
  return cell;
}

// The whole part shown, its digits ending in cell last, and the sign before them.
void PutWholePart(std::string& field, int last, std::int64_t whole, bool negative) {
  const int before = PutDigitsEndingAt(field, last, whole);
  if (negative) PutCell(field, before, '-');
}

// Whole and fractional part of |x|, the whole part held within 64 bits.
void SplitMagnitude(float x, std::int64_t& whole, float& fraction) {
  const float a = std::fabs(x);
  const float w = std::trunc(a);
  fraction = a - w;
  whole = w < 9.0e18f ? static_cast<std::int64_t>(w) : static_cast<std::int64_t>(9.0e18);
}

std::int64_t TenTo(int d) {
  std::int64_t p = 1;
  for (int k = 0; k < d; ++k) p *= 10;
  return p;
}

}  // namespace

void PlaceValueWithEsd(float value, float esd, int decimals_with_esd, int decimals_without_esd,
                       int last_decimal_cell, std::string& field, int esd_digits, int scaled_esd) {
  const std::string blank = field;
  const bool has_esd = esd != 0.0f;
  int d = has_esd ? decimals_with_esd : decimals_without_esd;
  int j = has_esd ? last_decimal_cell : last_decimal_cell - std::abs(decimals_with_esd - decimals_without_esd);
  const int point = j - d;
  const bool negative = value < 0.0f;
  std::int64_t ix = 0;
  float fx = 0.0f;
  std::int64_t is = 0;
  float fs = 0.0f;
  SplitMagnitude(value, ix, fx);
  SplitMagnitude(esd, is, fs);
  const int g = std::max(esd_digits, 1);

  std::int64_t in_parentheses = 0;
  int closing = 0;
  for (;;) {
    // Each attempt starts from the caller's blank field.
    field = blank;
    d = std::clamp(d, 0, kMostDecimals);
    j = point + d;
    const std::int64_t p = TenTo(d);
    const float pf = static_cast<float>(p);
    std::int64_t f = Nint(fx * pf);
    std::int64_t whole = ix;
    if (f >= p) {
      f = 0;
      whole = ix + 1;
    }
    for (int k = 0; k < d; ++k) {
      PutCell(field, j - k, static_cast<char>('0' + f % 10));
      f /= 10;
    }
    PutCell(field, point, '.');
    PutWholePart(field, point - 1, whole, negative);
    if (!has_esd) return;

    std::int64_t e = Nint(fs * pf);
    std::int64_t esd_whole = is;
    if (e >= p) {
      e = 0;
      esd_whole = is + 1;
    }
    if (esd_whole > 0 && scaled_esd == 1) {
      in_parentheses = e + esd_whole * p;
      closing = j + 1;
      break;
    }
    if (esd_whole > 0) {
      // An e.s.d. of a unit or more: value and e.s.d. as whole numbers, the parenthesis in
      // place of the point (123.9 with 2.9 gives 124(3)).
      field = blank;
      PutWholePart(field, point - 1, Nint(std::fabs(value)), negative);
      in_parentheses = Nint(std::fabs(esd));
      closing = point;
      break;
    }
    in_parentheses = e;
    closing = j + 1;
    if (scaled_esd == 1) break;
    if (e < TenTo(g - 1) && d < kMostDecimals) {
      ++d;
    } else if (e >= TenTo(g) && d > 0) {
      --d;
    } else {
      break;
    }
  }

  for (int k = 0; k < decimals_with_esd + 3; ++k) PutCell(field, closing + k, ' ');
  if (in_parentheses == 0) return;
  PutCell(field, closing, '(');
  int cell = closing + 1;
  if (in_parentheses > kLargestEsdNumber) {
    for (int k = 0; k < 5; ++k) PutCell(field, cell++, '*');
  } else {
    const std::string digits = std::to_string(in_parentheses);
    for (char c : digits) PutCell(field, cell++, c);
  }
  PutCell(field, cell, ')');
}

void FormatValueWithEsd(float value, float esd, int decimals, std::string& text, int& length, int capacity) {
  std::string field(kFormatCells, ' ');
  PlaceValueWithEsd(value, esd, kFormatFirstDecimals, decimals, kFormatLastDecimalCell, field, 1, 0);
  text = TrimmedBothEnds(field);
  if (static_cast<int>(text.size()) > capacity) text.resize(static_cast<std::size_t>(std::max(capacity, 0)));
  length = static_cast<int>(TrimmedText(text).size());
}

void PlaceIntegerDigits(int& position, int value, std::string& field) {
  const std::int64_t v = value;
  position = PutDigitsEndingAt(field, position, v < 0 ? -v : v);
  if (value < 0) PutCell(field, position--, '-');
}

}  // namespace ket
