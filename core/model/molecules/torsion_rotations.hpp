// Torsion rotations: the internal degrees of freedom of a model for direct-space work. Each is a
// rotatable bond (the axis), the atoms on one side of it that turn with it, the four atoms whose
// dihedral angle measures the torsion, and the range the angle may take. Atoms are those of the
// model's array (fractional positions); dihedral angles are measured on Cartesian copies made with
// SharedMatrixB, which the caller sets to the orthogonalisation matrix of the model's cell.
// Applying a rotation to the atoms is the caller's business.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

struct ROTATION_TYPE {
  FixedArray<int, 2> axis;  // the bond, in the order given when the rotation was added
  int nmov = 0;             // number of moved atoms
  Array<int, 1> moved;      // the atoms that turn (the axis atoms excluded), ascending
  int refine = 0;           // above 0: refined (the annealing stores its parameter number); 0: fixed
  FixedArray<int, 4> tors;  // t1 t2 t3 t4 of the measuring dihedral; t2, t3 the axis atoms
  float ang = 0.0f;         // dihedral angle in degrees when added, or as last measured by the annealing
  float angmin = 0.0f;      // range of the angle, degrees
  float angmax = 0.0f;
};

using RotationVector = Array<ROTATION_TYPE, 1>;

// n = 0 releases the vector. keep true (also when absent): the first min(n, old) records survive
// with their moved atoms; keep false: the records are lost when the size changes. New records
// are zero with moved unallocated.
void ResizeRotationVector(RotationVector& rotations, int n, std::optional<bool> keep = std::nullopt);
void GrowRotationVector(RotationVector& rotations, int n);
// Records in the vector, 0 when it is not allocated.
int RotationCount(const RotationVector& rotations);

// count := 0, then one rotation per rotatable bond, in bond order. A bond is not rotatable when
// one of its atoms has no other neighbour, when it lies on a ring (an atom is reachable from both
// ends without crossing it), or when the first atom of the moving side lies within 0.02 rad of
// the straight continuation of the bond. The smaller side moves, that of the bond's second atom
// on ties; the axis is always (first atom, second atom).
void FindRotatableBonds(const AtomArray& atoms, const NeighbourLists& lists, const BondList& bonds,
                        const CELL_TYPE& cell, int& count, RotationVector& rotations);

// Appends a refined rotation about axis moving the given atoms (sorted ascending in place);
// nothing when moved is empty. The range is the angle found +- half_width when that is above 0,
// else -180..180. When no fourth atom can be found (moved atoms on no side of the axis) the angle
// cannot be measured and is 0.
void AddTorsionRotation(const NeighbourLists& lists, int& count, RotationVector& rotations,
                        const FixedArray<int, 2>& axis, Array<int>& moved, const AtomArray& atoms,
                        std::optional<float> half_width = std::nullopt);

// The current dihedral angle t1-t2-t3-t4 in degrees (0 when an end atom is missing).
float TorsionAngleOfRotation(const ROTATION_TYPE& rotation, const AtomArray& atoms);
// angmin, angmax = ang -+ w for w > 0, else -180 and 180.
void SetRotationLimits(ROTATION_TYPE& rotation, float w);
// tors from axis and moved. A single moved atom, or a first axis atom with no other neighbour,
// gives t1 = t4 = the first moved atom. Otherwise t1 is the first other neighbour of the first
// axis atom and t4 the first other neighbour of the second that turns when t1 does not, or that
// does not turn when t1 does (0 when there is none), so that the angle changes by the rotation.
void SetTorsionEndAtoms(const NeighbourLists& lists, ROTATION_TYPE& rotation);

// Position of the first rotation whose axis holds both atoms of the pair, in either order; 0 when
// none.
int FindRotationByAxis(const RotationVector& rotations, const FixedArray<int, 2>& pair);
// Ordered pairs of refined rotations (i, j), i != j, with every moved atom of j also moved by i.
int CountNestedRotations(const RotationVector& rotations);

// The listing line of rotation i: number, Y or N for refined, the axis text and the moved atoms
// (from column 52, cut at 100 characters). labels: one per atom (labels[0] is atom 1).
std::string TorsionListLine(std::span<const std::string> labels, const ROTATION_TYPE& rotation, int i);
// The list of rotations, with its heading when header > 0; nothing for an empty vector. unit:
// standard output when absent.
void PrintTorsionList(std::span<const std::string> labels, const RotationVector& rotations, int header,
                      std::optional<int> unit = std::nullopt);

}  // namespace ket
