// Rigid moves of whole fragments in fractional coordinates: the optimiser's external values
// applied to a fragment's atoms, and every fragment brought back into the unit cell with its
// own atom copy kept equal to the model.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/geometry.hpp"
#include "core/model/molecules/fragments.hpp"

namespace ket {

// Copies of the atoms listed in indices, in list order (unallocated for an empty list).
AtomArray AtomsAt(const AtomArray& atoms, const Array<int>& indices);
// work(k) written back to atoms(indices(k)) for every k of work.
void PutAtomsAt(AtomArray& atoms, const Array<int>& indices, const AtomArray& work);

// Moves the listed atoms rigidly: when rotate > 0, turns them about their Cartesian centroid by
// the rotation of (rotation(1), rotation(2), rotation(3) clamped to [0, 1]); then, when
// translate > 0, adds shift (fractional). Rotating first keeps the centroid at its old place plus
// the shift. Needs SharedMatrixB and SharedMatrixA of the model's cell.
void MoveFragmentRigidly(AtomArray& atoms, const Array<int>& members, Position shift, Position rotation, int translate,
                         int rotate);

// Brings every fragment whose centroid lies outside [0, 1) on some axis back by whole cell
// vectors. With atoms, each fragment's copy is first taken again from the model (sized to its
// members) and the moved copy is written back to the model; without, only the copies move.
void WrapFragmentsIntoCell(FragmentVector& fragments, AtomArray* atoms = nullptr);

namespace detail {

// The three steps of WrapFragmentsIntoCell for one record.
void TakeFragmentAtoms(FRAGMENT_TYPE& fragment, const AtomArray& atoms);
void PutFragmentAtoms(const FRAGMENT_TYPE& fragment, AtomArray& atoms);

}  // namespace detail

}  // namespace ket
