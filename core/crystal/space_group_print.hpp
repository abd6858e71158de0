// Description of a space group in the listing: symbols, classes, centring, operators, origins,
// and the SHELX cards and CIF items that describe it; the name tables behind it.
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/crystal/space_group_record.hpp"

namespace ket {

// Texts indexed by centroCode 0 to 2.
extern const std::string_view CentrosymmetryTable[3];
// The 13 Laue classes and 40 point groups, indexed from 1.
extern const FixedArray<std::string_view, 13> LaueClassTable;
extern const FixedArray<std::string_view, 40> PointGroupTable;

// Writes the description block; brief stops after the symbols.
void PrintSpaceGroup(const SPACEG_TYPE& group, int unit = 6, bool brief = false);
// Mode 1: the operators without centring translation; mode 2: all operators. Other modes write
// nothing.
void PrintSymmetryOperators(const SPACEG_TYPE& group, int mode, int unit);
// 7-character name, or "Unknown" when the index is outside the table.
std::string LaueClassNameOrUnknown(const SPACEG_TYPE& group);
std::string PointGroupNameOrUnknown(const SPACEG_TYPE& group);
// Index of the first entry equal to text ignoring case and trailing blanks, 0 when none.
int FindLaueClassIndex(std::string_view text);
int FindPointGroupIndex(std::string_view text);

}  // namespace ket
