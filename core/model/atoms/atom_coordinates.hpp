// Coordinate operations on atom arrays and point lists: linear and affine maps, symmetry images,
// centroids, bringing a model into the unit cell, and site factors from the site symmetry. They
// change only the positions (and, for the site symmetry, the site factors) unless stated.
//
// A point list is a one-dimensional array of points; the operations that take "a list" read and
// write only the leading three reals of each element, so they work on atom arrays and point lists
// alike. A matrix is stored by columns (Matrix33); an affine operator is the nine reals of its
// matrix followed by its translation, p' = M p + t.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

using PointList = Array<Vec3>;
// M by columns, then t.
using AffineOperator = std::span<const float, 12>;

// The leading three reals of a list element.
inline std::span<float, 3> PositionOf(ATOM_TYPE& atom) { return atom.xyz; }
inline std::span<float, 3> PositionOf(Vec3& point) { return point; }
inline std::span<const float, 3> PositionOf(const ATOM_TYPE& atom) { return atom.xyz; }
inline std::span<const float, 3> PositionOf(const Vec3& point) { return point; }

// xyz = M xyz for every atom.
void TransformAtomCoords(AtomArray& atoms, const Matrix33& m);
// The same operation under the name the structure readers use (Cartesian to fractional).
void TransformAtomCoordsAlt(AtomArray& atoms, const Matrix33& m);
// A copy of the atom with xyz = M xyz.
ATOM_TYPE TransformedAtom(const ATOM_TYPE& atom, const Matrix33& m);
// TransformedAtom with SharedMatrixA.
ATOM_TYPE TransformedAtomShared(const ATOM_TYPE& atom);
// dest becomes a copy of src (resized, keeping its records) with every position multiplied by M.
void CopyAtomsTransformed(const AtomArray& src, AtomArray& dest, const Matrix33& m);
// xyz = xyz + v for every atom.
void ShiftAtoms(AtomArray& atoms, Position v);
// xyz = M xyz + t for every atom.
void AffineTransformAtoms(AtomArray& atoms, AffineOperator a);
// p = M p + t.
void AffineTransformPoint(std::span<float, 3> p, AffineOperator a);

// R(k) p + T(k), operator k of the current space group (p fractional).
Vec3 SymOpImageOfPoint(int k, Position p);
// Every position of the list replaced by its image under operator k.
void ApplySymOpToList(int k, AtomArray& list);
void ApplySymOpToList(int k, PointList& list);

// Mean of the positions, summed in single precision in index order; (0, 0, 0) for an empty list.
Vec3 PointCentroid(const AtomArray& list);
Vec3 PointCentroid(const PointList& list);
// radius: the largest distance of an atom from the centroid of the atoms; centre, when given,
// receives the centroid. Cartesian coordinates; an empty array gives radius 0 about the origin.
void AtomCentreAndRadius(const AtomArray& atoms, float& radius, Vec3* centre = nullptr);
// When the centroid of the fractional positions lies outside [0, 1) on some axis, moves every atom
// by the lattice translation that brings it inside; shift, when given, receives the translation,
// (0, 0, 0) when the atoms stay. An empty array stays.
void MoveModelIntoCell(AtomArray& atoms, Vec3* shift = nullptr);

// For every atom in order: sitefac = 1/n, n the operators of the current space group that leave
// its fractional position invariant, and, when move is true (the default), the position moved
// exactly onto the special position. A given tolerance replaces SpecialPositionTolerance during
// the call. Needs the cell metric of the current cell and group.
void ApplySiteSymmetry(AtomArray& atoms, std::optional<bool> move = std::nullopt,
                       std::optional<float> tolerance = std::nullopt);

// The angle a (degrees) brought into (-180, 180].
float NormaliseAngle(float a);

}  // namespace ket
