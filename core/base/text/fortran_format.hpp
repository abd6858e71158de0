// A small engine for Fortran format texts such as "(1x,a,i5,3f8.3)": it writes every listing
// line of the core and reads records whose layout is known only at run time. Edit descriptors:
// I (Iw, Iw.m, I0), F, E (Ew.d, Ew.dEe), ES, D, G, A, L, X, T/TL/TR, "/", ":", quoted literals,
// S/SP/SS, BN/BZ, kP, repeat counts, parenthesised groups and format reversion.
// Rounding is half away from zero on the exact binary value; a field too small is filled with '*'.
// G chooses between its F and E forms by the value rounded to d significant digits.
// Where the standard leaves a form to the processor (optional leading zero, minus sign of a
// value that rounds to zero, Infinity/NaN, list-directed layout) the forms follow gfortran.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ket {

namespace iostat {
constexpr int kBadFormat = 20;  // the format text is not well formed, or does not fit the values
constexpr int kBadValue = 21;   // an input field that is no value of its descriptor's kind, or out of range
}  // namespace iostat

// One value handed to a format. float and double stay apart: list-directed output prints them
// with different precision; long prints as an 8-byte integer there. Texts are views: the
// strings must outlive the call that formats them.
using FormatValue = std::variant<int, long, float, double, bool, std::string_view>;
// One variable filled by a formatted read.
using FormatTarget = std::variant<int*, long*, float*, double*, bool*, std::string*>;

// The records written by format for values ("/" and format reversion start new records).
// A field whose value does not suit its descriptor is filled with '*'.
std::vector<std::string> FormatRecords(std::string_view format, std::span<const FormatValue> values);
std::vector<std::string> FormatRecords(std::string_view format, std::initializer_list<FormatValue> values);
// The same, returning the iostat: 0, or kBadFormat for a malformed format text, a value that
// does not suit its descriptor, or values left over that the format cannot take.
int FormatRecords(std::string_view format, std::span<const FormatValue> values, std::vector<std::string>& records);
// All records joined by '\n' (one record for most formats).
std::string FormatText(std::string_view format, std::initializer_list<FormatValue> values);
std::string FormatText(std::string_view format, std::span<const FormatValue> values);
// Writes the records to a unit; returns the iostat (a format failure writes nothing).
int WriteFormatted(int unit, std::string_view format, std::initializer_list<FormatValue> values);
int WriteFormatted(int unit, std::string_view format, std::span<const FormatValue> values);

// List-directed output: a record that begins with one blank, values in the forms the
// compiler's list-directed write gives them (int in 11 columns, long in 20, float with 9 and
// double with 17 significant digits, logicals as T/F, texts as they are), a blank between
// values except between two texts.
std::string ListDirectedText(std::initializer_list<FormatValue> values);
std::string ListDirectedText(std::span<const FormatValue> values);
int WriteListDirected(int unit, std::initializer_list<FormatValue> values);
int WriteListDirected(int unit, std::span<const FormatValue> values);

// Reads record by format into targets. Returns the iostat: 0; -1 when the format needs another
// record ("/" or reversion) and there is none (record may hold several records separated by
// '\n'); kBadValue for a field that does not hold a value of the descriptor's kind or one out of
// the target's range; kBadFormat for a malformed format. Targets read before a failure keep
// their new values, the others are untouched. Blanks in numeric fields are ignored, an all-blank
// numeric field reads as zero, and a real without a decimal point takes the descriptor's d
// implied decimals. Aw reads w characters; A without a width takes the target's current length
// when it has one, else the rest of the record.
int ReadFormatted(std::string_view format, std::string_view record, std::span<const FormatTarget> targets);
int ReadFormatted(std::string_view format, std::string_view record, std::initializer_list<FormatTarget> targets);

// Single edit descriptors, for code that lays out its own columns.
std::string EditI(long value, int w, int m = -1);  // w = 0 is I0
std::string EditF(double value, int w, int d);
std::string EditE(double value, int w, int d, int e = 0);  // e = 0: the default exponent form
std::string EditES(double value, int w, int d, int e = 0);
std::string EditG(double value, int w, int d, int e = 0);

// True when format is a well-formed format text.
bool IsValidFormat(std::string_view format);

}  // namespace ket
