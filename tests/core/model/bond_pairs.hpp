// Test helper: the atom pairs of a bond list, in list order, for comparing whole lists.
#pragma once

#include <array>
#include <vector>

#include "core/model/bond_records.hpp"

namespace ket::test {

using Pairs = std::vector<std::array<int, 2>>;

inline Pairs PairsOf(const BondList& list) {
  Pairs pairs;
  for (int k = 1; k <= BondCount(list); ++k) pairs.push_back({list(k).atom1, list(k).atom2});
  return pairs;
}

}  // namespace ket::test
