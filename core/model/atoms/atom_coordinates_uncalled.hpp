// Coordinate operations that complete the toolkit of atom_coordinates.hpp but that no code calls
// yet; each is kept for the model checks and symmetry expansions that will want it.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_coordinates.hpp"

namespace ket {

// A new array of default atoms, atom i at the image of atoms(i) under operator k; no other field
// is copied. For symmetry expansions that want bare positions.
AtomArray SymOpImagesOfAtoms(int k, const AtomArray& atoms);

// True when a component of the centroid of the list lies below 0 or at or above 1. For callers
// that test a model before MoveModelIntoCell. False for an empty list.
bool CentroidOutsideCell(const AtomArray& list);
bool CentroidOutsideCell(const PointList& list);

// Largest excursion of a coordinate beyond the cell faces that still counts as inside: 4 x 2^-23.
constexpr float kCellEdgeTolerance = 4.7683716e-7f;
// True when every element has a coordinate below -kCellEdgeTolerance or at or above
// 1 + kCellEdgeTolerance. For callers that discard models lying wholly outside the cell.
bool AllPointsOutsideCell(const AtomArray& list);
bool AllPointsOutsideCell(const PointList& list);

}  // namespace ket
