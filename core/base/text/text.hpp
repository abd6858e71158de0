// Small operations on the core's texts. A text is a std::string whose used part ends at its last
// non-blank character: trailing blanks carry no meaning, and comparisons treat a shorter text as
// if it were padded with blanks. Routines that change a text in place keep its size, which acts
// as the field width where the width has an effect (a text moved right loses what passes the
// end). Case operations touch the ASCII letters only; control characters are the codes 0 to 31.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ket {

// Length of the used part: the position of the last character that is neither blank nor NUL.
int TextLengthTrimmed(std::string_view text);
// The same length under the name the plot and window code uses.
inline int TrimmedLength(std::string_view text) { return TextLengthTrimmed(text); }
// Position (from 1) of the last non-blank character, NULs counting as characters; 0 when blank.
int LastNonBlank(std::string_view text);
// The used part of a text: the text without its trailing blanks and NULs.
std::string TrimmedText(std::string_view text);
// The used part without its leading blanks as well (a number or word taken out of a field).
std::string TrimmedBothEnds(std::string_view text);
// The text stored in a field of the given width: cut, or padded with blanks.
std::string FitText(std::string_view text, std::size_t width);
// n blanks, none when n <= 0: the gaps of printed lines.
std::string Blanks(int n);

// --- Cleaning and justification ---

// Control characters become blanks and the text is left-justified; length = characters from the
// first to the last non-blank, -1 for an all-blank text.
void TidyText(std::string& text, int& length);
// As TidyText, then every blank of the used part is removed; length = what remains (0 when
// nothing does, unlike TidyText).
void SqueezeText(std::string& text, int& length);
// Every run of blanks inside the used part becomes one blank, a leading run included.
void CollapseDoubleBlanks(std::string& text);
// Tabs become blanks, leading blanks go, every run of blanks becomes one blank.
void CompactBlanks(std::string& text);
void LeftJustifyText(std::string& text);
// Every character outside the printable codes 32 to 126 becomes a blank.
void BlankUnprintable(std::string& text);
void BlankCarriageReturns(std::string& text);
// The last character that is neither blank nor NUL becomes a blank when it is a carriage return.
void BlankTrailingCarriageReturn(std::string& text);
// Every occurrence of c in the used part becomes a blank.
void BlankCharacter(std::string& text, char c);
void ReplaceCharacter(std::string& text, char from, char to);
// The used part without its blanks and tabs.
std::string RemoveBlanksCopy(std::string_view text);

// --- Case (ASCII letters only) ---

void ToUpperCase(std::string& text);
void ToLowerCase(std::string& text);
// Only the first n characters (nothing when n <= 0).
void ToUpperCase(std::string& text, int n);
void ToLowerCase(std::string& text, int n);
std::string UpperCaseCopy(std::string_view text);
std::string LowerCaseCopy(std::string_view text);
void UpperCaseChar(char& c);
// The upper-case form of a letter; any other character as it is.
char UpperCaseOf(char c);
// Copy whose first character after leading blanks and tabs is upper-cased.
std::string CapitaliseFirstLetter(std::string_view text);

// --- Character classes ---

bool IsLetter(char c);
bool IsDigit(char c);
// One of the digits of the number-character set "0123456789.-+".
bool IsDigitChar(char c);
bool IsUpperCaseLetter(char c);
bool IsLowerCaseLetter(char c);
// Blank, tab, line feed, vertical tab, form feed or carriage return.
bool IsWhiteSpace(char c);
// Every character of the whole text is a letter: trailing blanks make it false.
bool AllLetters(std::string_view text);
bool AllLettersOrDigits(std::string_view text);
// value = 0..9 for a digit, 0 for a blank, -1 for anything else.
void DigitValue(char c, int& value);

// --- Comparison and look-up ---

// Equal ignoring ASCII case, the rest of the longer text blank.
bool EqualNoCase(std::string_view a, std::string_view b);
// The non-blank characters of both used parts are equal ignoring ASCII case.
bool EqualNoCaseNoBlanks(std::string_view a, std::string_view b);
bool EqualCharNoCase(char a, char b);
// Index (from 1) of the first element equal to text ignoring case and trailing blanks, 0 when
// none. Leading blanks count.
int FindTextInList(std::string_view text, std::span<const std::string> list);
// Index (from 1) of an element of the first n, sorted ascending, equal to text (case matters);
// 0 when none.
int BinarySearchText(std::string_view text, int n, std::span<const std::string> list);
// index(1..n) = 1..n ordered so that the texts it points to ascend (heap sort: equal texts keep no
// particular order). Texts are compared on their first 255 characters.
void IndexSortTexts(int n, std::span<const std::string> texts, std::span<int> index);

// --- Layout ---

// Text of width w with the used part of the left-justified text centred; a text longer than w
// keeps its first w characters.
std::string CentreText(std::string_view text, int width);
// Copy of the same size with the used part centred.
std::string CentreInPlace(std::string_view text);
// field = the text centred in its first w positions (field at least w wide, blank elsewhere). In
// mode 1 the line "  *" + field(1:w) + "*" is also written to OutputUnit.
void CentreTextAndWrite(int mode, int width, std::string& field, std::string_view text);
// The elements' used parts joined by the separator at its full size, trailing blanks included.
std::string JoinTexts(std::span<const std::string> texts, std::string_view separator);
// The elements one after the other, each blank-padded or cut to element_length.
std::string ConcatenateTexts(std::span<const std::string> texts, int element_length);
// 15-character text of a duration: " 5 sec", " 1min  30sec", "10min", " 1h   1min", "  1  day".
std::string FormatDuration(int seconds);

// --- NUL-terminated strings for the window layer ---

// The used part and a NUL when it is shorter than n, else its first n - 1 characters and a NUL;
// blank-padded to one more than the text's size.
std::string ToCString(std::string_view text, int n);
// Same size: the used part followed by a NUL (dropped when the used part fills the text).
std::string NulTerminatedCopy(std::string_view text);
// Same size: the characters before the first NUL, blank-padded.
std::string CopyUntilNul(std::string_view text);

}  // namespace ket
