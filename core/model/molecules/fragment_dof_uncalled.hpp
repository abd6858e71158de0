// Entries for fragment moves that no caller uses yet; the line above each says what it is for.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/molecules/fragments.hpp"

namespace ket {

// For a caller that moves one fragment at a time: WrapFragmentsIntoCell for that record alone.
void WrapFragmentIntoCell(FRAGMENT_TYPE& fragment, AtomArray* atoms = nullptr);

}  // namespace ket
