// Bond records and bond lists of a structure model (module PROGTYPE). A bond list sits beside the
// model's atom array and names atoms by their position in it, from 1; the two atoms of a bond are
// unordered wherever bonds are compared. Also the packed integer form of a bond list (ICONN:
// element 1 the number of bonds nb, then per bond k the atoms at 3k - 1 and 3k and a code at
// 3k + 1, negative for a bond to be ignored; indexed from 1) and its conversions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"

namespace ket {

struct BOND_TYPE {
  std::int32_t atom1 = 0;
  std::int32_t atom2 = 0;
  float distance = 0.0f;  // Angstrom
  float sigma = 0.3f;     // standard uncertainty of distance
  std::int32_t order = 0;  // 0 not assigned, 1 single, 2 double, 3 triple, further codes by the model code

  friend bool operator==(const BOND_TYPE&, const BOND_TYPE&) = default;
};

// A growable bond list, indexed from 1; unallocated counts as empty.
using BondList = Array<BOND_TYPE, 1>;
// A per-atom index list (atom or bond numbers) with its count of members in use.
using IndexArray = Array<int, 1>;

// n = 0 frees the list; new records hold the default bond. With keep true (also when absent) the
// leading records are kept; with keep false the records are replaced, except that a list of the
// same size is left as it is.
void ResizeBondArray(BondList& list, int n, std::optional<bool> keep = std::nullopt);
int BondCount(const BondList& list);
// Position of the first bond joining i and j in either order, 0 if none.
int FindBond(const BondList& list, int i, int j);
// Bonds with a at either end; a bond (a, a) counts once.
int CountAtomBonds(const BondList& list, int a);
bool AtomHasBond(const BondList& list, int a);
// The partners of a in bond order; the partner list is resized to their number (0 frees it).
void BondedAtomsOf(const BondList& list, int a, IndexArray& partners, int& count);
// As BondedAtomsOf, but only partners p with values(p) = v are taken (the list is sized for all).
void BondedAtomsWithValue(const BondList& list, int a, const Array<int>& values, int v, IndexArray& partners,
                          int& count);
// Positions of the bonds of a, increasing; when a has no bond the index list is left untouched.
void CollectBondsOfAtom(const BondList& list, int a, IndexArray& bonds, int& count);
// The record with offset added to both atom numbers.
BOND_TYPE ShiftedBondRecord(const BOND_TYPE& bond, int offset);
bool SameBond(const BOND_TYPE& x, const BOND_TYPE& y);

// Bond list with lengths (sigma 0.3, order 0) from the ICONN bonds whose code is not negative,
// measured through CurrentMetricTensor on the atoms' fractional positions.
void BondDistanceList(const Array<int>& iconn, BondList& list, const AtomArray& atoms);
// Bond list of the pairs i < j with a non-zero entry (i, j) of the symmetric connectivity matrix;
// sigma 0.03 in every record made.
void BondDistanceListFromMatrix(const Array<int, 2>& matrix, const AtomArray& atoms, float sigma, BondList& list);
// ICONN of the entries equal to 1 below the diagonal, (row, column, 1) per bond; with append the
// bonds go after the existing ones.
void IconnFromMatrix(const Array<int, 2>& matrix, Array<int>& iconn, std::optional<int> append = std::nullopt);
// Symmetric matrix with 1 for every ICONN bond, whatever its code.
void MatrixFromIconn(Array<int, 2>& matrix, const Array<int>& iconn);
// Drops the bonds touching a deleted atom and renumbers the rest as if the deleted atoms were
// taken out of the atom array.
void RemoveAtomsFromIconn(std::span<const int> deleted, Array<int>& iconn);

}  // namespace ket
