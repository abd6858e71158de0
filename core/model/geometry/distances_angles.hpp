// The crystallographic distance, angle and hydrogen-bond calculation of the geometry job: for
// every selected centre atom of the working list, every symmetry image of every selected partner
// (all operators, all lattice translations that reach the search sphere) within the limits, with
// its packed symmetry code; then the bond angles at the centre, or in the "long" mode the
// hydrogen-bond geometry and the van der Waals contacts; and the table of the operators that the
// codes name. Listings go to the output unit, CIF loops to the geometry CIF unit when the job's
// CIF output is on.
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/blocks/atomi.hpp"

namespace ket {

// Modes and what to list.
constexpr int kGeometryShort = -1;  // bonds within the species-pair bond limits
constexpr int kGeometryAny = 0;     // distances within the user's range
constexpr int kGeometryLong = 1;    // hydrogen bonds and contacts
constexpr int kGeometryDistancesOnly = 0;
constexpr int kGeometryDistancesAndAngles = 1;

// Per-atom flags of the working list: the atoms that take part as centres and as partners
// (nonzero = selected).
inline Array<int>& CentreSelection = AtomSelection;
inline Array<int>& PartnerSelection = GeometryIndex;

// L1..L4 of the calculation (zeroed by the driver, then up to four numbers of the command).
// "any": the range is L1 (or min(L1, L3) when L3 > 0) to max(L2, L4); "short" and "long": L1 the
// lower limit (0.1 when 0), L2 the van der Waals tolerance of "long" (0.3 when 0). Afterwards L2
// (and L4 when nonzero) hold the search radius used.
extern FixedArray<float, 4> GeometryLimits;

// Neighbours of one centre kept for its angles; one warning when a centre has more.
constexpr int kMaxGeometryNeighbours = 1000;

// mode: kGeometryShort, kGeometryAny or kGeometryLong; what: kGeometryDistancesAndAngles or
// kGeometryDistancesOnly. Every caller passes 1 for each_pair_once and operator_table. The
// caller puts the species number of every atom in place of its species code for the call (0 for
// none), and the species tables give the elements; the bond limits of
// "short" from SpeciesPairDistance, the bonds of "long" from BondedNeighbourTable, which the
// caller builds first.
void CalculateDistancesAndAngles(int& mode, int& each_pair_once, int& what, int& operator_table);

// Upper-cases atom `atom`'s label in the working list, tidies it, and copies at most width of its
// characters into line from position (1-based); next = position + the characters copied.
void PutAtomLabel(int atom, int width, int position, int& next, std::string& line);
// Appends the packed code at position (1-based) and advances it: nothing for 1555; otherwise
// ".N_lmn" in the listing, "N_lmn" with the CIF output on.
void PutSymmetryCode(int& position, int code, std::string& line);

void ResetDistancesAngles();

}  // namespace ket
