// The viewer's edits of a bond length, a bond angle and a torsion: one rigid part of the molecule
// moves so that the chosen quantity takes the value typed. The part that moves is found from the
// bonds: the smaller side of the molecule, and for a bond in a ring only the atom itself with the
// acyclic branches hanging on it. Positions are fractional.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/angle_lists.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Moves atoms so that bond k (from 1) is newLength long and stores it. Of the two sides of the
// bond the one with fewer atoms moves along the bond (atom2's side on a tie); in a ring each side
// is the bond atom with its acyclic branches. The lengths of the moved bond atom's bonds are then
// measured again through g, the direct metric tensor.
void SetBondLength(AtomArray& atoms, BondList& bonds, int k, float newLength, const Matrix33& g);
// out(1..count): the atoms of the acyclic branches hanging on a, other than through its bond to
// b, ascending; out must have room for one entry per atom and is cleared first.
void RingBranchAtoms(int a, int b, const BondList& bonds, const NeighbourLists& lists, Array<int>& out, int& count);
// Turns atoms about the normal of the plane A-B-C through B so that angle entry k takes newAngle
// (degrees): the side of A or of C that does not lie in a ring, the smaller one when neither
// does (A's on a tie); when both bonds lie in a ring A and C alone move, by half the change each.
// The angles centred at B (at A and C in the ring case) are measured again. SharedMatrixB and
// SharedMatrixA are left set from the cell.
void SetBondAngle(int k, AngleList& angles, AtomArray& atoms, const BondList& bonds, float newAngle,
                  const CELL_TYPE& cell);
// Turns the smaller side of the central bond a-b (a's side on a tie) about it so that the
// torsion takes newTorsion (degrees), and stores it in -180..180. ok is false, and nothing
// changes, when the bond lies in a ring. SharedMatrixB and SharedMatrixA are left set from the
// cell.
void SetTorsion(TORSION_TYPE& entry, AtomArray& atoms, const BondList& bonds, float newTorsion, const CELL_TYPE& cell,
                bool& ok);

}  // namespace ket
