// The program's own space-group list (the ".spg" file of the installation): a space group given
// as the user wrote it, by symbol or by number, is normalised, found in the list, and its number
// and type code left in run-wide values. The symbol checker that tells whether a text is written
// the way the list writes symbols lives here too; its collapse mode squeezes runs of blanks in
// any text.
//
// Records: columns 1-13 the lower-case Hermann-Mauguin symbol, 14-15 the type code (1-26), 16-20
// the space-group number. A header of 26 records comes first unless record 1 begins with "p 1";
// the list ends at a record whose symbol begins with "$$$$".
#pragma once

#include <string>

namespace ket {

constexpr int kSpgSymbolFieldLength = 64;
constexpr int kSpgLookupLength = 16;

// The run's space-group symbol (64 characters; a look-up reads and rewrites only the first 16),
// and the number and type code of the list record it matched (0 when none did).
extern std::string SpgSymbolField;
extern int SpgNumber;
extern int SpgTypeCode;

// Looks up the first 16 characters of symbol and writes the normalised or listed symbol back into
// them; characters 17-64 are left alone (symbol grows to 16 characters when shorter). status: for
// a number, 0 when the list was opened; for a symbol, the symbol check's flag (0 valid, -1 not).
// A list that cannot be opened (missing, or its unit held by another file) gives number 0,
// the normalised text and status -1 on either path; a number or symbol the list lacks gives
// number 0 without reading past the end of the file.
void FindSpaceGroupInSpgFile(std::string& symbol, int& status);
// The same through SpgSymbolField for a text of at least 16 characters: its first 16 go into the
// field, and the field's 16 come back into the text (the text keeps its length, at least 16).
void FindSpaceGroupInSpgFileN(std::string& text, int& status);
// Callers that name the text's length (the first length characters count, padded to 16).
void FindSpaceGroupInSpgFileN(std::string& text, int& status, int length);

// count 0: collapse every run of blanks to one blank (a leading run too) and return in count the
// position of the last character that is neither blank nor NUL (0 for a blank text).
// count != 0: collapse the first 16 characters, then check that the first count of them form a
// symbol: lattice letter p a b c i f r, a blank, at most three groups of a letter (m a b c n d)
// or an axis (1-6 but 5, a screw pair with a smaller second digit, or minus and a digit) with an
// optional "/" and letter. error = 0 valid, -1 not.
void CheckSpaceGroupSymbol(std::string& text, int& count, int& error);

// The symbol field, number and type code of the last list look-up back to their start.
void ResetSpgListRecord();

}  // namespace ket
