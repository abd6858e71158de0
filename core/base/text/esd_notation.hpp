// A value with its estimated standard deviation as crystallographic papers print it: the e.s.d.
// in parentheses, counted in units of the last decimal shown, the decimals chosen from the
// e.s.d. (1.543(2) is 1.543 +- 0.002). The field form writes into a row of one-character cells
// at fixed positions so that the rows of a table line up on their decimal points; the text form
// returns the notation on its own.
#pragma once

#include <string>

namespace ket {

// Writes value and esd into field, whose cell k is field[k - 1]; the caller blanks the field,
// and cells outside it are never written. The decimal point goes where the last of
// decimals_with_esd decimals ends in cell last_decimal_cell; the decimals then follow the e.s.d.
// (one more while it rounds to fewer than esd_digits digits, one fewer while to more), and an
// e.s.d. that rounds to 1 or more prints value and e.s.d. as whole numbers. With scaled_esd 1
// the decimals stay and the e.s.d. is counted in units of the last. An esd of 0 prints the value
// alone with decimals_without_esd decimals, ending |decimals_with_esd - decimals_without_esd|
// cells earlier. At most 9 decimals: an e.s.d. too small to show with 9 prints no parentheses;
// an e.s.d. of more than five digits prints as "*****".
void PlaceValueWithEsd(float value, float esd, int decimals_with_esd, int decimals_without_esd,
                       int last_decimal_cell, std::string& field, int esd_digits, int scaled_esd);

// The notation on its own, left-justified: the field form with 4 decimals tried first, one
// e.s.d. digit, decimals for a zero e.s.d., in 40 cells; text is cut to capacity and length is
// the position of its last non-blank character.
void FormatValueWithEsd(float value, float esd, int decimals, std::string& text, int& length, int capacity = 40);

// Writes |value| with its last digit in cell position and "-" before it when value < 0;
// position then names the cell before the first character written.
void PlaceIntegerDigits(int& position, int value, std::string& field);

}  // namespace ket
