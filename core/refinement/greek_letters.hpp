// Greek letters and the Angstrom sign in report lines of the graph windows: ASCII letters inside
// markup stand for them, and this table gives the window layer's key value of each.
#pragma once

#include <array>

namespace ket {

constexpr int kGreekFirstCode = 65;
constexpr int kGreekLastCode = 124;

// Key values by character code kGreekFirstCode..kGreekLastCode (entry code - kGreekFirstCode);
// 0 where a code has no letter.
extern std::array<int, kGreekLastCode - kGreekFirstCode + 1> GreekKeyTable;

// Fills the table: A-Z the capital Greek letters, a-z the small ones, "{" the Angstrom sign.
void InitGreekLetterCodes();
// The key value of a character code; 0 outside the table.
int GreekKeyValue(int code);

// GreekKeyTable back to its definition (empty until InitGreekLetterCodes).
void ResetGreekKeyTable();

}  // namespace ket
