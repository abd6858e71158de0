// Which hydrogen-bearing group a heavy atom heads, judged from its element, the number of its
// bonds and their kinds, and the two tables of X-H distances: one for building hydrogens (the
// riding-model distances of X-ray refinement), one for setting existing X-H bonds to the
// internuclear (neutron) lengths, which the viewer's hydrogen-distance dialog may edit.
#pragma once

#include <optional>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Hydrogen group codes.
constexpr int kHydrogenGroupNone = 0;
constexpr int kHydrogenGroupMethyl = 1;
constexpr int kHydrogenGroupMethylene = 2;
constexpr int kHydrogenGroupMethine = 3;
constexpr int kHydrogenGroupAcetylenic = 4;
// Aromatic or unsaturated C-H; also an amide N-H with two neighbours and N with two aromatic bonds.
constexpr int kHydrogenGroupAromatic = 5;
// Terminal =CH2; also an amide NH2.
constexpr int kHydrogenGroupTerminalMethylene = 6;
constexpr int kHydrogenGroupHydroxyl = 7;
// Terminal B-H: only ever imposed by the caller of the placement.
constexpr int kHydrogenGroupTerminalBH = 11;

// Entries of the X-H distance tables.
constexpr int kXHDistanceEntries = 13;
using XHDistanceTable = FixedArray<float, kXHDistanceEntries>;
// Distances (Angstrom) at which hydrogens are built.
extern const XHDistanceTable PlacementXHDistances;
// Standard distances (Angstrom) of NormaliseHydrogenDistances; entries 1 to 11 follow the
// viewer's dialog.
extern XHDistanceTable NormalisedXHDistances;
// NormalisedXHDistances back to its start values.
void ResetHydrogenDistances();

// Bond-order value of a bond kind: 1, 2, 3 count as themselves, 4 (single bond of an alternating
// system) as 1, 5 (its double bond) as 2, anything else as 0.
int BondOrderValue(int kind);
// Hydrogen group code of atom (index in atoms) from bonds whose kinds are set.
int HydrogenGroupType(const AtomArray& atoms, const BondList& bonds, int atom);
// Table entry for atomic number z and distance index k.
int XHDistanceEntry(int z, int k);
// X-H distance of atom for distance index (absent: 1), from PlacementXHDistances when placement
// is true (also when absent), else from NormalisedXHDistances.
float HydrogenDistance(const ATOM_TYPE& atom, std::optional<int> index = std::nullopt,
                       std::optional<bool> placement = std::nullopt);

}  // namespace ket
