// Numbers as left-justified texts for listings, reports and structure files: a fixed number of
// significant digits, a fixed number of decimals, or the decimals a standard uncertainty calls
// for, as in 1.234(5). Also the numbers written behind a prefix with a caller's format text.
// Rounding is half away from zero; a field too small for its number is filled with '*'.
//
// Widths: FormatDoubleSig and ValueWithEsdText keep their trailing blanks (the width aligns
// table columns); the other texts are returned without trailing blanks. FormatExponentForm and
// FormatDoubleInMode write into out at out's size (cut or blank-padded); an empty out takes the
// whole form.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ket {

// Sign column, one digit, point, n - 1 digits (n clamped to 1..14), "E+dd"/"E-dd" ("INF"/"-INF"
// beyond 10^40 and 10^-40): a 32-character form.
void FormatExponentForm(double x, int n, std::string& out);
// n significant digits (clamped to 1..14) in max(n + 8, 0) characters, left-justified: the
// exponent form when x > 1 and anint(log10 x) >= n, else the fixed form; a trailing point goes.
std::string FormatDoubleSig(double x, int n);
// As FormatDoubleSig, the exponent form only from anint(log10 x) > n on.
std::string FormatRealSig(float x, int n);
// mode 'E': the exponent form, any other: the fixed form, with n significant digits; the sign
// column stays, a trailing point goes.
void FormatDoubleInMode(double x, int n, char mode, std::string& out);
std::string FormatInteger(int k);
// Integral values as integers, others with 6 decimals (or |decimals|), the general form from
// 999999.5 on; a negative decimals prints integral values as integers.
std::string FormatReal(float x, std::optional<int> decimals = std::nullopt);
// With the flag present (whatever its value): 7 decimals; absent: as FormatReal(x).
std::string FormatReal7(float x, std::optional<bool> flag = std::nullopt);
std::string FormatDoubleG(double x);
// x(u) with the uncertainty in one or two digits and x to the same decimals; x alone in 13
// characters when u is below 2^-23.
std::string ValueWithEsdText(float x, float u);
// The second rule set for x(u); the value keeps its sign column.
std::string ValueWithEsdText100(float x, float u);
int LeadingDigit(float x);
float RoundToSignificant(float x, int n);
char DigitChar(int k);

// The used part of prefix followed by the number(s) written with format, leading blanks
// removed; "*" when the format cannot write them into one record of 100 (PrefixFormattedReal)
// or 200 characters.
std::string PrefixFormattedReal(std::string_view prefix, float value, std::string_view format);
std::string PrefixFormattedInteger(std::string_view prefix, int value, std::string_view format);
std::string PrefixFormattedReals(std::string_view prefix, std::span<const float> values, std::string_view format);
std::string PrefixFormattedIntegers(std::string_view prefix, std::span<const int> values, std::string_view format);
// "(i0)" for one element (and for none), "(k(i0,1x))" for k > 1.
std::string IntegerListFormat(std::span<const int> values);

}  // namespace ket
