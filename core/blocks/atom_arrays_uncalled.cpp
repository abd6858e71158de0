#include "core/blocks/atom_arrays_uncalled.hpp"

#include "core/base/numerics/random_stats.hpp"

namespace ket {

void RandomiseAtoms(AtomArray& atoms) {
  for (ATOM_TYPE& atom : atoms) {
    for (float& x : atom.xyz) x = RandomUniform();
  }
}

}  // namespace ket
