// Site symmetry of a position in the current space group: the operators that map the position
// onto itself within a tolerance (under lattice translations), the exact special position (the
// mean of those images), the site occupancy 1/K of a site group of order K, and each operator's
// class among the 64 point operations. At higher detail levels the analysis goes on to the
// constraints that the site symmetry puts on the atomic parameters (site_constraints.hpp).
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// Entries of a site-operator list. Every site group has at most 48 operators; a large tolerance
// or images through several centring vectors can find more, which are counted but not listed.
constexpr int kSiteOperatorCapacity = 48;

// The operators of a site group other than the identity, in the order found.
struct SITE_OPERATOR_LIST_TYPE {
  // Signed order of the point operation: 1, 2, 3, 4, 6 for rotations, -1 inversion, -2 mirror,
  // -3, -4, -6 rotoinversions; 0 for a rotation that is none of the 64 point operations.
  FixedArray<int, kSiteOperatorCapacity> SiteOperatorTypes;
  // Number 1..64 of the point operation (0 when unclassified).
  FixedArray<int, kSiteOperatorCapacity> SitePointOperations;
  // Operator k of SymmetryData times the inversion sign s.
  FixedArray<int, kSiteOperatorCapacity> SiteOperators;
};

// The list most callers pass, and the one the site-symmetry symbol reads.
extern SITE_OPERATOR_LIST_TYPE SiteOperatorList;

// x, y, z, seven values of the caller passed through, and the site occupancy (entry 11).
using SiteAtomRecord = FixedArray<float, 11>;
// Constraint codes of x, y, z, U11, U22, U33, U23, U13, U12, then the site-group order K.
using SiteConstraintRecord = FixedArray<int, 10>;

// Largest distance (Angstrom) at which an image counts as the position itself. Callers that
// want another value store theirs, call, and restore the old one.
extern float SpecialPositionTolerance;

// Width of the site-symmetry report line: columns 20-61 hold the restrictions text, 65-70 the
// site-symmetry symbol.
constexpr int kSiteSymmetryLineLength = 124;
extern std::string SiteSymmetryLine;

// One point operation: a 3 x 3 matrix with entries -1, 0, 1 on fractional coordinates.
struct POINT_OPERATION_TYPE {
  FixedArray<int, 3, 3> Matrix;
  int Code = 0;  // PointOperationCode of Matrix
  int Type = 0;  // signed order
};

constexpr int kPointOperationCount = 64;
// Entries 1-32: the proper rotations of the cubic and hexagonal families; entry n + 32 is the
// negative of entry n with the sign of its type changed.
const FixedArray<POINT_OPERATION_TYPE, kPointOperationCount>& PointOperationTable();

// Sum over the entries taken row by row (positions p = 0..8) of 2^p for a non-zero entry and
// 2^(p+9) for a negative one; 273 for the identity.
int PointOperationCode(const FixedArray<int, 3, 3>& matrix);
// Number of the point operation with that code, 0 when there is none.
int FindPointOperation(int code);

// Finds the site group of input's position; fills list, output (input with the special position
// and occupancy 1/K) and codes (1..9 and K; the constraint codes at level 2 and above, and the
// restrictions text of SiteSymmetryLine at level 3 and above). Returns 1 for a general position,
// -1 for a special one. label, serial and header identify the atom for a listing of the
// restrictions, which this system does not write. Needs SetCellMetric for the current cell and
// group; without a group every position is general.
int AnalyseSiteSymmetry(SITE_OPERATOR_LIST_TYPE& list, const SiteAtomRecord& input, SiteAtomRecord& output,
                        SiteConstraintRecord& codes, std::string_view label, int serial, int& header, int level);

// The site operator list, the tolerance and the symmetry line back to their definitions.
void ResetSiteSymmetry();

}  // namespace ket
