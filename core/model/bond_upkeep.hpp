// Upkeep of bond, bond-angle and torsion records as a model changes: the bond order that best
// fits a bond's length (against the bond-length table), lengths and angles recomputed after atoms
// moved, bonds compared across two numberings. Positions are fractional and measured through the
// direct metric tensor the caller passes. The angle and torsion lists are resized by
// ResizeAngleList and ResizeTorsionList (angle_lists.hpp).
#pragma once

#include "core/model/angle_lists.hpp"
#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// The order 1-3 whose interval holds the bond's length with the smallest deviation from its
// nominal length (the lower order on a tie); 1 when no interval holds it or the pair has none.
int BondOrderOfBond(const BOND_TYPE& bond, int z1, int z2);
// |distance - nominal length of order| <= tolerance; false for an order of 4 or more, or one
// without a tabulated length.
bool BondFitsOrder(const BOND_TYPE& bond, int order, int z1, int z2, float tolerance);
// {map(first.atom1), map(first.atom2)} = {second.atom1, second.atom2} and equal orders.
bool SameBondMapped(const BOND_TYPE& first, const BOND_TYPE& second, const Array<int>& map);
// The length of the first bond joining a and each of its neighbours.
void UpdateBondLengthsOfAtom(int a, const AtomArray& atoms, BondList& bonds, const NEIGHBOUR_TYPE& neighbours,
                             const Matrix33& g);
// The angle (degrees) of every record centred on a.
void UpdateAnglesAtAtom(int a, const AtomArray& atoms, AngleList& angles, const Matrix33& g);
// The length of every bond of the list.
void BondLengthsFromAtoms(const AtomArray& atoms, BondList& bonds, const Matrix33& g);
// Nominal single-bond length of the pair, else the sum of their covalent radii; 0 for an atomic
// number outside the element table.
float BondLengthOrRadiusSum(int z1, int z2);

}  // namespace ket
