// Crystal systems and Laue classes of the space-group search. The search numbers crystal systems
// in its own two schemes, kept apart from the space-group record's FamilyCode:
//   crystal-system code: 0 triclinic, 1/2/3 monoclinic with unique axis a/b/c, 4 orthorhombic,
//     5 tetragonal, 6 trigonal or hexagonal (hexagonal axes), 7 cubic, 8 rhombohedral axes;
//   setting code: 0-4 as the crystal-system codes, 5/6/7 tetragonal with the 4-fold axis along
//     c/a/b, 8 trigonal and hexagonal, 9 cubic, 10 rhombohedral.
// Every crossing between the schemes goes through the conversions below. For each setting the
// tables hold its Laue classes (their centrosymmetric primitive groups) and the proper rotations
// that generate them, acting on a Miller index as a column vector, h' = R h.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

namespace crystal_system {
constexpr int kTriclinic = 0;
constexpr int kMonoclinicA = 1;
constexpr int kMonoclinicB = 2;
constexpr int kMonoclinicC = 3;
constexpr int kOrthorhombic = 4;
constexpr int kTetragonal = 5;
constexpr int kHexagonal = 6;
constexpr int kCubic = 7;
constexpr int kRhombohedral = 8;
}  // namespace crystal_system

namespace laue_setting {
constexpr int kTetragonalC = 5;
constexpr int kTetragonalA = 6;
constexpr int kTetragonalB = 7;
constexpr int kHexagonal = 8;
constexpr int kCubic = 9;
constexpr int kRhombohedral = 10;
}  // namespace laue_setting

constexpr int kMaxLaueClasses = 5;
constexpr int kMaxLaueRotations = 24;
constexpr int kLaueSymbolLength = 16;

// The crystal system being worked on (usually a crystal-system code; SetupLaueClassTables reads a
// setting code from it).
extern int CrystalSystemCode;
extern int LaueClassCount;
extern FixedArray<std::string, kMaxLaueClasses> LaueClassSymbol;  // " P  4/m m m     "
extern FixedArray<int, kMaxLaueClasses> LaueOpFirst;
extern FixedArray<int, kMaxLaueClasses> LaueOpLast;
extern FixedArray<int, kMaxLaueClasses> LaueOpCount;
// Rotation op, element (i, j): h'_i = sum_j R(op, i, j) h_j.
extern FixedArray<int, kMaxLaueRotations, 3, 3> LaueRotations;
// Operator numbers of class q down column q (trigonal/hexagonal and rhombohedral settings; the
// R-int and twin tests overwrite a column with 1..n for the group they set up).
extern FixedArray<int, kMaxLaueRotations, kMaxLaueClasses> LaueOpIndex;

// Setting code of a crystal-system code: 0-5 unchanged, 6 -> 8, 7 -> 9, 8 -> 10.
int SettingOfCrystalSystem(int code);
// Crystal-system code of a setting code: 0-5 unchanged, 6 and 7 -> -1 (a tetragonal cell with its
// 4-fold axis along a or b has no crystal-system code), 8 -> 6, 9 -> 7, 10 -> 8.
int CrystalSystemOfSetting(int setting);
// Crystal-system code of the space-group record's FamilyCode (1 triclinic ... 6 cubic,
// 7 rhombohedral axes): 0, 2, 4, 5, 6, 7, 8; -1 for a code outside 1..7.
int CrystalSystemOfFamily(int family_code);

// Fills the Laue tables for the setting code held in CrystalSystemCode (0..10). Entries beyond the
// setting's classes and operators keep what an earlier fill left.
void SetupLaueClassTables();

// The crystal system from the working cell (or from the crystal system the user named) and its
// Laue tables. quiet: every caller passes 1 (nothing is printed either way). reuse nonzero keeps
// CrystalSystemCode and only loads its tables.
void CrystalSystemFromCell(int quiet, int reuse);

// The Laue class tables back to their definitions.
void ResetLaueTables();

}  // namespace ket
