#include "core/base/text/number_format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/base/numerics/rounding.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

constexpr std::array<double, 17> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                           1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

// 10^k of a 4-byte real for an integer k, by repeated squaring as the compiler's x**k does.
float PowTen(int k) {
  unsigned n = static_cast<unsigned>(std::abs(k));
  float x = 10.0f;
  float y = (n % 2) ? x : 1.0f;
  while (n >>= 1) {
    x = x * x;
    if (n % 2) y = y * x;
  }
  return k < 0 ? 1.0f / y : y;
}

// A trailing point (the last non-blank character) becomes a blank.
void BlankTrailingPoint(std::string& text) {
  const int n = TextLengthTrimmed(text);
  if (n > 0 && text[n - 1] == '.') text[n - 1] = ' ';
}

int ClampDigits(int n) { return std::clamp(n, 1, 14); }

// The 32-character exponent form. x is brought to one leading digit by exact powers of ten, the
// digits are taken from m = anint(x u 10^(d-1)) with 0.125 added so that truncation does not lose
// a unit of the last digit, and a carry to 10 moves into the exponent.
std::string ExponentForm(double x, int n) {
  const int d = ClampDigits(n);
  std::string s(32, ' ');
  if (x < 0) {
    s[0] = '-';
    x = -x;
  }
  if (x == 0) {
    s.replace(1, d + 5, "0." + std::string(d - 1, '0') + "E+00");
    return s;
  }
  if (!std::isfinite(x)) {
    s.replace(1, 3, std::isnan(x) ? "NAN" : "INF");
    return s;
  }
  s[2] = '.';
  const double l = std::log10(x);
  int b = static_cast<int>(l);
  if (l < 0) b -= 1;
  double scaled = x;
  int k = -b;
  while (k > 16) {
    scaled *= 1e16;
    k -= 16;
  }
  while (k < -16) {
    scaled *= 1e-16;
    k += 16;
  }
  scaled = k >= 0 ? scaled * kPow10[k] : scaled / kPow10[-k];
  const double m = std::round(scaled * kPow10[d - 1]);
  double h = (m + 0.125) / kPow10[d - 1];
  if (h >= 10) {
    h *= 0.1;
    b += 1;
  }
  auto digit = [](double v) { return static_cast<char>('0' + std::clamp(static_cast<int>(v), 0, 9)); };
  s[1] = digit(h);
  for (int i = 1; i < d; ++i) {
    h = (h - std::trunc(h)) * 10;
    s[2 + i] = digit(h);
  }
  std::string exponent;
  if (b > 40) exponent = "INF";
  else if (b < -40) exponent = "-INF";
  else exponent = std::string(b < 0 ? "E-" : "E+") + (std::abs(b) < 10 ? "0" : "") + std::to_string(std::abs(b));
  s.replace(d + 2, exponent.size(), exponent);
  return s;
}

// The fixed form of the digits of an exponent form with d digits, in 64 characters.
std::string FixedFromExponentForm(const std::string& e_form, int d) {
  if (!IsDigit(e_form[1])) return FitText(e_form, 64);  // INF or NAN: no digits to place
  const std::string sign(1, e_form[0]);
  const char first = e_form[1];
  const std::string rest = e_form.substr(3, d - 1);
  int e = 0;
  const std::string_view exp_text = std::string_view(e_form).substr(d + 2, 4);
  if (exp_text.starts_with("INF")) {
    e = 41;
  } else if (exp_text.starts_with("-INF")) {
    e = -41;
  } else if (exp_text[0] == 'E') {
    e = (exp_text[2] - '0') * 10 + (exp_text[3] - '0');
    if (exp_text[1] == '-') e = -e;
  }
  std::string f;
  if (e < 0) f = sign + "0." + std::string(-e - 1, '0') + first + rest;
  else if (e == 0) f = sign + first + "." + rest;
  else if (e <= d - 1) f = sign + first + rest.substr(0, e) + "." + rest.substr(e);
  else f = sign + first + rest + std::string(e - d + 1, '0');
  return FitText(f, 64);
}

std::string SignificantDigits(double x, int n, bool exponent_form) {
  if (n + 8 <= 0) return {};
  const int d = ClampDigits(n);
  const std::string e_form = ExponentForm(x, d);
  std::string r = FitText(exponent_form ? e_form : FixedFromExponentForm(e_form, d), static_cast<std::size_t>(n + 8));
  BlankTrailingPoint(r);
  LeftJustifyText(r);
  return r;
}

bool Integral(float x) {
  if (!(x >= -2147483648.0f && x < 2147483648.0f)) return false;
  return static_cast<float>(static_cast<int>(x)) == x;
}

std::string WithFormat(std::string_view format, FormatValue value) { return TrimmedBothEnds(FormatText(format, {value})); }

std::string FixedOrGeneral(float x, int d) {
  const std::string format = std::string(std::fabs(x) < 999999.5f ? "(f14." : "(g14.") + std::to_string(d) + ")";
  return WithFormat(format, x);
}

std::string PrefixFormatted(std::string_view prefix, std::span<const FormatValue> values, std::string_view format,
                            std::size_t scratch) {
  std::vector<std::string> records;
  if (FormatRecords(format, values, records) != 0 || records.size() != 1 || records[0].size() > scratch) return "*";
  return TrimmedText(prefix) + TrimmedBothEnds(records[0]);
}

}  // namespace

void FormatExponentForm(double x, int n, std::string& out) {
  const std::string form = ExponentForm(x, n);
  out = out.empty() ? TrimmedText(form) : FitText(form, out.size());
}

std::string FormatDoubleSig(double x, int n) {
  return SignificantDigits(x, n, x > 1 && std::round(std::log10(x)) >= n);
}

std::string FormatRealSig(float x, int n) {
  const double xd = x;
  return SignificantDigits(xd, n, xd > 1 && std::round(std::log10(xd)) > n);
}

void FormatDoubleInMode(double x, int n, char mode, std::string& out) {
  const int d = ClampDigits(n);
  const std::string e_form = ExponentForm(x, d);
  const std::string form = mode == 'E' ? e_form : FixedFromExponentForm(e_form, d);
  out = out.empty() ? TrimmedText(form) : FitText(form, out.size());
  BlankTrailingPoint(out);
}

std::string FormatInteger(int k) {
  // The magnitude of the most negative integer does not exist: each of its digits shows '*'.
  if (k == std::numeric_limits<int>::min()) return "-" + std::string(10, '*');
  return std::to_string(k);
}

std::string FormatReal(float x, std::optional<int> decimals) {
  if (decimals) {
    if (*decimals < 0 && Integral(x)) return FormatInteger(static_cast<int>(x));
    return FixedOrGeneral(x, std::abs(*decimals));
  }
  if (Integral(x)) return FormatInteger(static_cast<int>(x));
  return FixedOrGeneral(x, 6);
}

std::string FormatReal7(float x, std::optional<bool> flag) { return flag ? FormatReal(x, 7) : FormatReal(x); }

std::string FormatDoubleG(double x) { return WithFormat("(g14.6)", x); }

std::string ValueWithEsdText(float x, float u) {
  if (!(std::fabs(u) >= 1.1920929e-7f) || !std::isfinite(u)) {  // no uncertainty: the value alone
    std::string out(13, ' ');
    FormatDoubleInMode(x, 5, x > 1 && Anint(std::log10(x)) > 5 ? 'E' : 'F', out);
    LeftJustifyText(out);
    return out;
  }
  std::string a;
  std::string v;
  int k = 0;
  bool whole = false;  // value and uncertainty as whole numbers
  if (u < 1) {
    k = std::abs(static_cast<int>(std::floor(std::log10(std::fabs(u)))));
    a = FormatInteger(Nint(u * PowTen(k + 1)));
    if (a[0] == '1') k += 1;
    else a = FormatInteger(Nint(u * PowTen(k)));
    // A negative uncertainty of 1 or more leaves no decimals: the value is written whole.
    whole = k < 1;
  } else {
    const int p = static_cast<int>(std::floor(std::log10(u)));
    const float u2 = static_cast<float>(Nint(u * PowTen(1 - p))) / PowTen(1 - p);
    const int c = static_cast<int>(u2 / PowTen(static_cast<int>(std::floor(std::log10(u2)))));
    if (c == 1 && u2 < 2) {
      a = FormatInteger(Nint(10 * u2));
      k = 1;
    } else {
      whole = true;
      a = c == 1 ? FormatInteger(Nint(u2)) : FormatInteger(Nint(static_cast<float>(Nint(u * PowTen(-p))) / PowTen(-p)));
    }
  }
  if (whole) v = FormatInteger(Nint(x));
  else if (k <= 7) v = FormatReal(x, k);
  else return FitText(FormatReal7(x, true), 14);
  return v + "(" + a + ")";
}

std::string ValueWithEsdText100(float x, float u) {
  if (u == 0) {
    std::string out(15, ' ');
    FormatDoubleInMode(x, 7, x > 1 && Anint(std::log10(x)) > 7 ? 'E' : 'F', out);
    return TrimmedBothEnds(out);
  }
  const float l = std::log10(std::fabs(u));
  int digits = 1;
  int r = 0;
  int b = 0;
  float w = u;
  if (l < 0) {
    r = static_cast<int>(Anint(std::fabs(l - 1)));
    if (Nint(PowTen(r) * u) == 1) {
      digits = 2;
      r += 1;
    } else if (0.95f < u && u < 1) {
      r -= 1;
    }
    w = u * PowTen(r);
  } else {
    b = static_cast<int>(Anint(l));
    if (Anint(u / PowTen(b)) == 1) {
      digits = 2;
      w = u / PowTen(b - 1);
      r = b == 0 ? 1 : 0;
      if (b == 0) b = 1;
    } else {
      const float q = u / PowTen(b);
      if (q >= 9.5f && q < 10) b += 1;
    }
  }
  std::string ut(100, ' ');
  FormatDoubleInMode(w, digits, 'F', ut);
  const float lx = std::log10(std::fabs(x));
  int v = 0;
  if (lx < 0) v = r;
  else if (r > 0) v = r + static_cast<int>(Anint(lx)) + 1;
  else v = static_cast<int>(Anint(lx)) - b - r + 1;
  std::string vt = "0";
  if (v >= 1) {
    vt.assign(100, ' ');
    FormatDoubleInMode(x, v, 'F', vt);
    vt = TrimmedText(vt);
  }
  return vt + "(" + TrimmedBothEnds(ut) + ")";
}

int LeadingDigit(float x) {
  if (x == 0) return 0;
  return static_cast<int>(x / std::pow(10.0f, std::floor(std::log10(std::fabs(x)))));
}

float RoundToSignificant(float x, int n) {
  if (n == 0 || x == 0) return 0.0f;
  const float s = PowTen(n - static_cast<int>(std::floor(std::log10(std::fabs(x)))) - 1);
  return static_cast<float>(static_cast<long long>(Anint(x * s))) / s;
}

char DigitChar(int k) { return k >= 0 && k <= 9 ? static_cast<char>('0' + k) : '*'; }

std::string PrefixFormattedReal(std::string_view prefix, float value, std::string_view format) {
  const FormatValue v[] = {value};
  return PrefixFormatted(prefix, v, format, 100);
}

std::string PrefixFormattedInteger(std::string_view prefix, int value, std::string_view format) {
  const FormatValue v[] = {value};
  return PrefixFormatted(prefix, v, format, 200);
}

std::string PrefixFormattedReals(std::string_view prefix, std::span<const float> values, std::string_view format) {
  const std::vector<FormatValue> v(values.begin(), values.end());
  return PrefixFormatted(prefix, v, format, 200);
}

std::string PrefixFormattedIntegers(std::string_view prefix, std::span<const int> values, std::string_view format) {
  const std::vector<FormatValue> v(values.begin(), values.end());
  return PrefixFormatted(prefix, v, format, 200);
}

std::string IntegerListFormat(std::span<const int> values) {
  if (values.size() <= 1) return "(i0)";
  return "(" + std::to_string(values.size()) + "(i0,1x))";
}

}  // namespace ket
