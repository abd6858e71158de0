// Constant tables of the space-group determination, filled once at the start of every run and
// read-only afterwards: the extinction symbols, the reflection index classes with their
// reflection conditions, the lattice letters, the Laue class names, the symmetry elements that a
// condition reveals, and the per-class values that may stand in for epsilon in the Wilson plot.
// Texts keep their declared widths with trailing blanks, because group names are built by plain
// concatenation and printed in fixed columns.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kExtinctionSymbolCount = 155;
constexpr int kExtinctionSymbolWidth = 16;
constexpr int kReflectionClassCount = 13;
constexpr int kReflectionConditionCount = 8;
constexpr int kReflectionClassNameWidth = 8;
constexpr int kReflectionConditionWidth = 18;
constexpr int kLatticeLetterCount = 8;
constexpr int kLatticeLetterWidth = 3;
constexpr int kLaueClassNameCount = 14;
constexpr int kLaueClassNameWidth = 12;
constexpr int kSymmetryElementCount = 48;
constexpr int kSymmetryElementWidth = 18;
// Columns: crystal-system code 1-9 (9 triclinic); rows: Laue-class count 1-5; 27 index classes.
constexpr int kClassTableColumns = 9;
constexpr int kClassTableRows = 5;
constexpr int kIndexClassCount = 27;

// Part of an extinction symbol after the lattice letter ("_": a direction without condition).
extern FixedArray<std::string, kExtinctionSymbolCount> ExtinctionSymbols;
// Reflection index class c (" 0  0  l" ... " h  k  k").
extern FixedArray<std::string, kReflectionClassCount> ReflectionClassNames;
// Condition j of class c; blank where the class has fewer conditions.
extern FixedArray<std::string, kReflectionClassCount, kReflectionConditionCount> ReflectionConditions;
// " P ", " A ", " B ", " C ", " I ", " F ", " R ", " H ". The space-group record keeps its own
// one-letter list under the same name, so this one lives in the module's namespace.
namespace sg_tables {
extern FixedArray<std::string, kLatticeLetterCount> LatticeLetters;
}
// " 4/m" ... " 1 1 2/m"; entry 10 (" 1 2/m 1") is the default Laue class of an entry.
extern FixedArray<std::string, kLaueClassNameCount> LaueClassNames;
// The symmetry element that a reflection condition reveals ("Sym. Op." column of the listings).
extern FixedArray<std::string, kSymmetryElementCount> SymmetryElementNames;
// Value (column, row, class), column fastest.
extern FixedArray<float, kClassTableColumns, kClassTableRows, kIndexClassCount> ReflectionClassTable;

// Writes all the tables above completely; running it again restores the same contents.
void InitSpaceGroupTables();

// The search tables back to their definitions (empty until InitSpaceGroupTables).
void ResetSpaceGroupSearchTables();

}  // namespace ket
