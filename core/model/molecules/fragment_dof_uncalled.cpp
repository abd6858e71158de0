#include "core/model/molecules/fragment_dof_uncalled.hpp"

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/molecules/fragment_moves.hpp"

namespace ket {

void WrapFragmentIntoCell(FRAGMENT_TYPE& fragment, AtomArray* atoms) {
  if (atoms != nullptr) detail::TakeFragmentAtoms(fragment, *atoms);
  MoveModelIntoCell(fragment.atoms);
  if (atoms != nullptr) detail::PutFragmentAtoms(fragment, *atoms);
}

}  // namespace ket
