// Hydrogen positions of one group on an atom P, built from the positions of P's bonded
// neighbours: acetylenic, aromatic, methine, methylene and methyl. The plain routines read an atom
// list that is Cartesian already and place every hydrogen of the group; the "InModel" routines
// read the model's own atoms (fractional unless told otherwise, converted with the cell) and place
// only as many hydrogens as their output list has records (at least the first).
//
// Every routine writes Cartesian hydrogen records (default apart from x y z) and, for the j-th
// hydrogen, the bond (P, N + j, d, 0.3, 0), N being the atom count of the list. status 0 when
// placed; 1, with the outputs left at their defaults, when P's neighbour count does not suit the
// group or a methine atom lies in the plane of its neighbours.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/geometry.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// The Cartesian point that serves as torsion reference where no atom does.
inline constexpr Vec3 ReferencePoint = {0.5f, 0.5f, 0.5f};
// The tetrahedral angle (degrees) of the hydrogen constructions.
constexpr float kTetrahedralAngle = 109.47f;
// Largest distance (Angstrom) of a methine atom from its neighbours' plane that counts as planar.
constexpr float kPlanarMethineDistance = 0.1f;

// PlaceAtomFromInternal as a value: the point d from a with angle point-a-b and construction
// torsion about a-b relative to c (degrees).
Vec3 FromInternal(float d, float angle, float torsion, Position a, Position b, Position c);
// P - (G - P) d / |G - P|: the point d beyond p on the line from g through p.
Vec3 BeyondAlongLine(Position p, Position g, float d);

// Construction torsion of a first hydrogen staggered between two substituents at torsion t from
// each other: t itself when they are trans (within 2 degrees), else t / 2.
float StaggeredTorsion(float t);

// The arguments that every placement routine takes, in their order.
using HydrogenPlacer = void(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                            const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool cartesian,
                            int& status);

// H on the line from the one neighbour through P.
HydrogenPlacer PlaceAcetylenicH;
HydrogenPlacer PlaceAcetylenicHInModel;
// H in the plane of P's two neighbours, on the bisector of the outer angle.
HydrogenPlacer PlaceAromaticH;
HydrogenPlacer PlaceAromaticHInModel;
// H on the line from the centroid of the three neighbours through P.
HydrogenPlacer PlaceMethineH;
HydrogenPlacer PlaceMethineHInModel;
// Two H at 109.47 degrees to each other, symmetric about the plane of P and its two neighbours.
HydrogenPlacer PlaceMethyleneH;
HydrogenPlacer PlaceMethyleneHInModel;
// Three H at 109.47 degrees from the bond to the one neighbour, 120 degrees apart in torsion, the
// first staggered against the neighbour's other substituents.
HydrogenPlacer PlaceMethylH;
HydrogenPlacer PlaceMethylHInModel;

// The two constructions of a hydrogen group code (hydrogen_groups.hpp); both null for the codes
// that have none here.
struct GroupPlacers {
  HydrogenPlacer* cartesian = nullptr;
  HydrogenPlacer* model = nullptr;
};
GroupPlacers PlacersOfGroup(int group);

}  // namespace ket
