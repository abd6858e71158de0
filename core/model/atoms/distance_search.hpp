// Small distance searches among atoms: the bonds between two atom lists, a bond to an atom's
// nearest neighbour, the atom nearest a point, the atoms ordered by their distance from a point,
// and a test of positions against a box. Which frame the positions are in (Cartesian in
// Angstrom, or fractional measured through CurrentMetricTensor) is said per operation.
#pragma once

#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/geometry.hpp"

namespace ket {

// Modes of PointsOutsideBox.
constexpr int kBoxCentroidOutside = 1;
constexpr int kBoxAllOutside = 2;
constexpr int kBoxAnyOutside = 3;

// Cartesian lists. bonds becomes every bonded pair (i of a, j of b), tested by the bond-length
// table's windows without tolerances, as (i, j, distance, 0.3, 0) with i outer; atoms without an
// element never bond. An empty list on either side leaves bonds as they were.
void BondsBetweenAtomLists(const AtomArray& a, const AtomArray& b, BondList& bonds);
// Fractional positions. Appends the bond from atom i to its nearest other atom (lowest index on
// equal distances) unless the two are bonded already; nothing when i is the only atom.
void BondToNearestAtom(const AtomArray& atoms, int i, BondList& bonds);
// Cartesian. The atom nearest the point, the lowest index on equal distances; atoms holds at
// least one atom.
void NearestAtom(Position point, const AtomArray& atoms, int& index, float& distance);
// Cartesian. order(1..m) = the m atoms not excluded, nearest the point first; distances(1..m)
// their distances when asked for. The caller gives both arrays room for m; with every atom
// excluded they are left untouched.
void AtomsByDistance(Position point, const AtomArray& atoms, Array<int>& order, Array<float>* distances = nullptr,
                     std::span<const int> excluded = {});
// A position is outside when on some axis it lies below box_min or above box_max (the bounds are
// inside). Modes: kBoxCentroidOutside, the mean of the positions (false for none);
// kBoxAllOutside, every position (true for none); kBoxAnyOutside, at least one (false for none).
bool PointsOutsideBox(const AtomArray& atoms, Position box_min, Position box_max, int mode);
bool PointsOutsideBox(const PointList& points, Position box_min, Position box_max, int mode);

}  // namespace ket
