#include "core/blocks/atom_basic.hpp"

#include "core/base/array_resize.hpp"

namespace ket {

void ResizeAtomArray(AtomArray& a, int n, bool keep) { detail::ResizeWithRule(a, n, keep, false, ATOM_TYPE{}); }

}  // namespace ket
