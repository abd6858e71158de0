// Operations on symmetry codes and image lists that complete their interface but that no part of
// the core calls yet. Each is kept so that the code's and the list's users find the whole set.
#pragma once

#include <optional>

#include "core/base/arrays.hpp"
#include "core/model/atoms/atom_images.hpp"

namespace ket {

// The operator number of a symmetry code; kept beside SymCodeTranslation, its other half.
int SymCodeOperator(int code);
// The same operator with its translation moved by d; none when the moved translation leaves
// -5..+4. Kept for the editors that shift an image by a lattice vector.
std::optional<int> ShiftSymCode(int code, const LatticeShift& d);
// Keeps the entries whose src atom has a positive flag (one flag per atom), src renumbered to the
// kept atoms' new positions. Kept for the viewer's removal of base atoms from a packed model.
void CompactImageList(ImageList& list, const Array<int>& flags);

}  // namespace ket
