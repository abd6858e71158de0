// Test helper: an atom array of default atoms at the given positions.
#pragma once

#include <vector>

#include "core/blocks/atom_basic.hpp"
#include "core/model/geometry.hpp"

namespace ket::testing_atoms {

inline AtomArray AtomsFrom(const std::vector<Vec3>& positions) {
  AtomArray atoms(static_cast<long>(positions.size()));
  for (std::size_t i = 0; i < positions.size(); ++i) {
    for (std::size_t k = 0; k < 3; ++k) atoms(static_cast<long>(i) + 1).xyz[k] = positions[i][k];
  }
  return atoms;
}

}  // namespace ket::testing_atoms
