// Numbers out of directive lines, data records and file headers. The readers differ in what
// they accept and in how they fail, and the file formats depend on those differences, so each
// keeps its own rule. Values are 4-byte reals and integers; digits are accumulated in float in a
// fixed order (d * 10^p with a float power, integer powers of ten by repeated squaring in double
// rounded to float), so results are the same to the last bit on every platform. No reader
// depends on the C locale.
//
// Arrays are passed as spans: std::vector, std::array, ket::Array and ket::FixedArray all
// convert. A reader never stores past the end of the arrays it is given; it reports when a text
// holds more numbers than they can take.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// Result of the last GETNUM: 0 after success, -1 after a failure, with the failure message
// (blank after success). Reset at the start of every call and by ClearNumberReadError.
extern int GetnumStatus;
extern std::string GetnumMessage;

// Messages of GETNUM, as written to GetnumMessage.
inline constexpr std::string_view kGetnumNotNumber = "The variable cannot be computed as a number in GETNUM ";
inline constexpr std::string_view kGetnumDigitLimit = "Limits of digit variable exceeded in GETNUM";
inline constexpr std::string_view kGetnumArrayFull = "More numbers than array elements in GETNUM";

// The 3x3 integer matrix taken off the end of the directive line by TakeTrailingIntMatrix, and
// whether the last call found one (1) or not (0).
extern FixedArray<int, 3, 3> TrailingIntMatrix;
extern int TrailingMatrixGiven;

// Size of the real array of ReadNumbersFromText in every caller.
inline constexpr int kReadNumbersCount = 40;

// Reads every blank-separated word of text (letters upper-cased) as a number, with an optional
// exponent ("3E2", "4e-1"), into reals and integers from element 1 on; count = numbers stored.
// Both arrays are zeroed first. The integer is the integer part of the mantissa only. A bad word
// sets GetnumStatus -1 with kGetnumNotNumber (a character outside "0123456789.-+" and "E") or
// kGetnumDigitLimit (a sign inside the mantissa, a leading "+", a non-digit in the exponent); a
// word beyond the arrays' size sets -1 with kGetnumArrayFull. The numbers before stay stored.
void GETNUM(std::string_view text, std::span<float> reals, std::span<int> integers, int& count);
void GETNUM(std::string_view text, std::span<float> reals, int& count);

// Reads up to request numbers (0: all) word by word from the characters "0123456789.-+" only
// (no exponent, no leading "+"). The text is tidied in place (control characters to blanks,
// left-justified). Words are at most 80 characters: a longer word is read as its first 80 and
// the rest. All of reals is zeroed; integers is not cleared. On return request is 1 when the text
// was used up, -1 for a bad word or for a word beyond the arrays' size, and otherwise keeps its
// value (the requested count was reached). count and the values read before a failure stay.
void ReadNumbersFromText(std::string& text, std::span<float> reals, std::span<int> integers, int& count,
                         int& request);
// The same loop with the lenient word rule of WordToReal: a word yields the number its leading
// characters make and the integer is that real rounded half away from zero. request becomes -1
// only when the arrays are full.
void ReadNumbersFromTextLenient(std::string& text, std::span<float> reals, std::span<int> integers, int& count,
                                int& request);
// The number at the start of a word: an optional "+", "-" or "." first, then digits and one
// point; the walk ends at the end of the used part, a blank, a second point or anything else.
float WordToReal(std::string_view text);

// Takes the trailing numeric words off DirectiveLine (blanking them there) while they read as
// numbers, right to left; line = what remains, length = its trimmed length. When exactly nine
// were taken, they fill TrailingIntMatrix row by row in their order on the line and
// TrailingMatrixGiven = 1; otherwise the matrix keeps its values and TrailingMatrixGiven = 0.
void TakeTrailingIntMatrix(std::string& line, int& length);

// Reads one real by a character state machine: signs, point, exponent letters E and D (any case),
// a fractional exponent ("2E0.5"), blanks after the number, and "," or ";" as the last character.
// ok is true when the whole used part is one number; otherwise value = 0.
void ParseRealNumber(std::string_view text, float& value, bool& ok);
// For each of the first n fields whose type letter is "R", reads texts(i) by the same state
// machine (a character that does not fit simply ends the number) into the next element of values.
// status = 0, the state (1, 2, 6 or 7) of a field that holds no number, or -1 when values has no
// room for the next one.
void ParseRealFields(std::span<const std::string> texts, int n, std::string_view types, std::span<float> values,
                     int& status);

// Value of a plain decimal word ("-12.5", "3", ".5"; later points are ignored) by a digit scan.
// The text is tidied in place and loses a leading sign. An empty text gives 0. status = 0, or -1
// when a character is neither a digit nor a point (value 0). The form without status gives NaN
// for such a text, so that a bad field cannot pass for a number.
float TextToReal(std::string& text, int& status);
float TextToReal(std::string& text);
// As TextToReal, except that a text holding "e" or "E" is read unchanged as a free-format real
// ("1.2E3", "-4.5e-2"): its first value, ending at a blank, comma or slash, read as a compiler
// reads a real field. status -1 (NaN without status) when that value is no number.
float TextToRealE(std::string& text, int& status);
float TextToRealE(std::string& text);

// A signed integer at the start of text: blanks, an optional sign, blanks, digits. status 0 with
// value and last = position of the last digit; status 1 with value 0 and last 0 when no digit
// follows, or when the digits overflow a 4-byte integer.
void ParseSignedInteger(std::string_view text, int& value, int& status, int& last);

// Header of a data file on unit: number = record 2 read as a decimal number, rounded half away
// from zero; header_lines = 2 plus the "#" records that follow. The unit is rewound before and
// after, so the caller skips header_lines records before reading the data. status, when given:
// 0, or -1 when the file ends before record 2 or record 2 holds no number (number then 0).
void ReadHeaderNumberAndLength(int unit, std::string& line, int& number, int& header_lines, int* status = nullptr);

// --- A number at a position of a text ---

// Reads the number at the start of text by the state machine of ParseRealNumber, where the
// number may end early: at a character that does not fit, at a separator, or at the first
// non-blank after a blank. status 0 with value, or the failing state with value 0: 1 nothing
// numeric began, 2 a sign without digits, 6 an exponent letter without digits, 7 an exponent
// sign without digits. stop = characters taken (the separator counts).
void ParseRealAndInteger(std::string_view text, float& value, int& status, int* stop = nullptr);
// The standard uncertainty that a number written as "0.1234(5)" carries: the digits in
// parentheses in units of the number's last decimal place (0.0005 here; 12.3(11) gives 1.1 and
// 1234(5) gives 5). 0 when the text has no parenthesised digits.
float StandardUncertaintyOfText(std::string_view text);
// Reads the number after position pos: white space is skipped, then digits, points and a leading
// "-" are collected and converted as by ParseRealAndInteger; pos moves to the last character
// skipped or collected. status 1 when pos lies beyond the text, 2 when nothing numeric follows
// (a number written with "+" included).
void ParseRealAfter(std::string_view text, int& pos, float& value, int& status);
// Reads the number after the first occurrence of name (trailing blanks cut, case kept) as
// ParseRealAfter does. status 2 and value untouched when name does not occur; status 1 when
// nothing follows it.
void ParseRealAfterName(std::string_view text, std::string_view name, float& value, int& status);
// GetnumStatus = 0 and GetnumMessage blank.
void ClearNumberReadError();

// The status, message and trailing matrix of the number readers back to their start.
void ResetNumberParseRecords();

}  // namespace ket
