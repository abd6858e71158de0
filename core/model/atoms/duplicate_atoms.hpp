// Atoms of one species that stand at the same place, directly or through a symmetry operator and
// a lattice translation: the list of duplicates that an editor may delete, and site factors
// lowered by how deeply atoms overlap symmetry images of their own species.
// Positions are fractional; distances are measured through CurrentMetricTensor to the nearest
// lattice translate; the operators are the full operator list of the current space group.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Groups the atoms of equal spcode that lie within tolerance (Angstrom) of one another or of a
// symmetry image of one another, keeps one atom per group and lists the others in duplicates
// (grown to the number of atoms when shorter; entries 1..count are the duplicates, in group
// order). The kept atom: with equal coordination numbers in the group, the one whose least
// coordinated neighbour is least coordinated; otherwise the best coordinated one; the earlier
// atom on ties. A unit of 0 or above receives a warning per group and the final list; a negative
// unit keeps the routine silent.
void ReportDuplicateAtoms(const AtomArray& atoms, const BondList& bonds, float tolerance, IndexArray& duplicates,
                          int& count, int unit);

// sitefac of every atom = 1 / (1 + sum of (threshold - d)) over the images of atoms of the same
// spcode closer than threshold (d in Angstrom; an atom's own identity image excluded). An atom on
// a special position collects one overlap per operator that maps it onto itself, so with d = 0
// and a threshold of 1 Angstrom it gets 1 / (order of its site group).
void OverlapSiteFactors(AtomArray& atoms, float threshold);
// The same over the listed atoms only: atoms outside the list are neither changed nor counted.
void OverlapSiteFactorsOfList(AtomArray& atoms, float threshold, const IndexArray& list);

}  // namespace ket
