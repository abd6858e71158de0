// The space-group data base file of the installation (Ket.spg): per group and setting its number,
// a type and the asymmetric-unit boxes of Fourier and Patterson maps, and the boxes on the map
// grid that every space-group set-up fills from it.
//
// Record layout (fixed columns, a blank field reads as 0, a 5-column real without a point has one
// implied decimal):
//   1-12 name (lower case, one blank between its parts), 13-15 type, 16-20 number,
//   21-50 six box-limit denominators v (limit 1/v; 0 gives 0) for lower/upper x, y, z,
//   52-63 six condition counts (2 columns each), and from 65 the conditions, 19 columns each:
//   a, b, c (3 columns), d, e (5 columns). A condition bounds (a x + b y + c z + 1/d) e.
// Lines 1-26 are the type records that give the Patterson boxes (absent when line 1 begins
// "p 1"); a line "$$$$" ends the records, synonyms follow it.
#pragma once

#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kDataBaseValueCount = 120;
constexpr int kMaxBoxConditions = 4;        // in one list
constexpr int kMaxRecordConditions = 9;     // in one record

// Output of the look-up: the Fourier-box block, then the Patterson-box block, each six limits
// (fractions) then, list by list, the count and five values a, b, c, k = 1/d, e per condition.
// Values beyond the last block hold 9.9.
extern FixedArray<float, kDataBaseValueCount> DataBaseValues;

// One asymmetric-unit box. Limits are fractions of the edges while being filled, then grid points.
struct MAP_BOX_TYPE {
  FixedArray<float, 3> LowerLimit;
  FixedArray<float, 3> UpperLimit;
  FixedArray<float, 3> GridStep;
  FixedArray<float, 3> GridPoints;
  FixedArray<int, 3, 2> ConditionCount;             // (axis, 1 lower / 2 upper), 0 to 4
  FixedArray<float, 3, 2, 4, 5> ConditionTerms;     // (axis, bound, condition, a b c k e)
  FixedArray<float, 6> LimitFractions;              // lower x, y, z, then upper x, y, z
  int LongestAxis = 0;
  int MiddleAxis = 0;
};

extern MAP_BOX_TYPE AsymUnitBox;       // Fourier maps and their peak search
extern MAP_BOX_TYPE PattersonUnitBox;  // Patterson maps

// Looks symbol (16 characters; leading blanks and runs of blanks are ignored) up in the data base
// at SpgFilePath. Returns the space-group number, 0 when nothing was found; values receives the
// two boxes, valueCount the number of values written (0 when not found), typeNumber the record's
// type field (0 when no record matches). A missing file shows an "ERROR" box; a record with more
// conditions than the boxes hold is refused with one.
int LookupSpaceGroupDataBase(std::string_view symbol, FixedArray<float, kDataBaseValueCount>& values, int& valueCount,
                             int& typeNumber);

// Fills AsymUnitBox and PattersonUnitBox on the map grid of the current cell (WorkingCell) from the
// look-up's values, or with the family's default boxes when found is 0 (familyCode 1 triclinic,
// 2 monoclinic, higher otherwise). Part of every space-group set-up.
void SetAsymmetricUnitBoxes(int found, const FixedArray<float, kDataBaseValueCount>& values, int familyCode);

// The database values and the unit boxes back to their definitions.
void ResetSpaceGroupDatabase();

}  // namespace ket
