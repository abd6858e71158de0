// A small engine for Fortran format texts such as "(1x,a,i5,3f8.3)": it writes every listing
// line of the core and reads records whose layout is known only at run time. Edit descriptors:
// I (Iw, Iw.m, I0), F, E (Ew.d, Ew.dEe), ES, G, A, L, X, T/TL/TR, "/", quoted literals, repeat
// counts and parenthesised groups; P scale factors are not used by the core.
// Rounding is half away from zero on the exact binary value; a field too small is filled with '*'.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ket {

// One value handed to a format. float and double stay apart: list-directed output prints them
// with different precision.
using FormatValue = std::variant<int, long, float, double, bool, std::string_view>;
// One variable filled by a formatted read.
using FormatTarget = std::variant<int*, long*, float*, double*, bool*, std::string*>;

// The records written by format for values ("/" and format reversion start new records).
std::vector<std::string> FormatRecords(std::string_view format, std::span<const FormatValue> values);
std::vector<std::string> FormatRecords(std::string_view format, std::initializer_list<FormatValue> values);
// All records joined by '\n' (one record for most formats).
std::string FormatText(std::string_view format, std::initializer_list<FormatValue> values);
// Writes the records to a unit; returns the iostat.
int WriteFormatted(int unit, std::string_view format, std::initializer_list<FormatValue> values);
int WriteFormatted(int unit, std::string_view format, std::span<const FormatValue> values);

// List-directed output: a record that begins with one blank, values in the forms the
// compiler's list-directed write gives them.
std::string ListDirectedText(std::initializer_list<FormatValue> values);
int WriteListDirected(int unit, std::initializer_list<FormatValue> values);

// Reads record by format into targets. Returns the iostat: 0, or a positive value for a field
// that does not hold a number of the descriptor's kind (the targets read so far keep their values).
int ReadFormatted(std::string_view format, std::string_view record, std::span<const FormatTarget> targets);
int ReadFormatted(std::string_view format, std::string_view record, std::initializer_list<FormatTarget> targets);

// Single edit descriptors, for code that lays out its own columns.
std::string EditI(long value, int w, int m = -1);  // w = 0 is I0
std::string EditF(double value, int w, int d);
std::string EditE(double value, int w, int d, int e = 0);  // e = 0: the default exponent form
std::string EditG(double value, int w, int d, int e = 0);

// True when format is a well-formed format text.
bool IsValidFormat(std::string_view format);

}  // namespace ket
