#include "core/model/molecules/fragment_moves.hpp"

#include <algorithm>
#include <array>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/random_models.hpp"

namespace ket {

AtomArray AtomsAt(const AtomArray& atoms, const Array<int>& indices) {
  AtomArray work;
  const int n = static_cast<int>(indices.size());
  if (n == 0) return work;
  work.allocate(n);
  for (int k = 1; k <= n; ++k) work(k) = atoms(indices(k));
  return work;
}

void PutAtomsAt(AtomArray& atoms, const Array<int>& indices, const AtomArray& work) {
  for (int k = 1; k <= AtomCount(work); ++k) atoms(indices(k)) = work(k);
}

void MoveFragmentRigidly(AtomArray& atoms, const Array<int>& members, Position shift, Position rotation, int translate,
                         int rotate) {
  AtomArray work = AtomsAt(atoms, members);
  if (AtomCount(work) == 0) return;
  if (rotate > 0) {
    // Only the third number must stay in [0, 1]: it enters the rotation as a square root.
    const std::array<float, 3> p = {rotation[0], rotation[1], std::clamp(rotation[2], 0.0f, 1.0f)};
    RotatePointsAboutCentroid(work, p);
  }
  if (translate > 0) ShiftAtoms(work, shift);
  PutAtomsAt(atoms, members, work);
}

namespace detail {

void TakeFragmentAtoms(FRAGMENT_TYPE& fragment, const AtomArray& atoms) {
  // The copy follows the member list, so a record whose copy was never made (or is stale in
  // size) is filled rather than read past its end.
  fragment.atoms = AtomsAt(atoms, fragment.members);
}

void PutFragmentAtoms(const FRAGMENT_TYPE& fragment, AtomArray& atoms) {
  const int n = std::min(AtomCount(fragment.atoms), static_cast<int>(fragment.members.size()));
  for (int k = 1; k <= n; ++k) atoms(fragment.members(k)) = fragment.atoms(k);
}

}  // namespace detail

void WrapFragmentsIntoCell(FragmentVector& fragments, AtomArray* atoms) {
  if (atoms != nullptr) {
    for (FRAGMENT_TYPE& f : fragments) detail::TakeFragmentAtoms(f, *atoms);
  }
  for (FRAGMENT_TYPE& f : fragments) MoveModelIntoCell(f.atoms);
  if (atoms != nullptr) {
    for (const FRAGMENT_TYPE& f : fragments) detail::PutFragmentAtoms(f, *atoms);
  }
}

}  // namespace ket
