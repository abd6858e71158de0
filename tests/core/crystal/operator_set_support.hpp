// Operator sets of the current space group for comparisons with a reference or with another
// set-up of the same group: rotation rows and translation in 1/24, reduced into 0..23.
#pragma once

#include <cmath>
#include <set>
#include <vector>

#include "core/crystal/space_group_setup.hpp"

namespace ket {

using OperatorSet = std::set<std::vector<int>>;

inline std::vector<int> OperatorEntry(const SYMMETRY_DATA_TYPE& sym, int k) {
  std::vector<int> e;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) e.push_back(sym.Rotation(k, i, j));
  for (int i = 1; i <= 3; ++i) e.push_back(static_cast<int>(((std::lround(sym.Translation(k, i) * 24.0f) % 24) + 24) % 24));
  return e;
}

inline OperatorSet ExpandedOperators(const SYMMETRY_DATA_TYPE& sym) {
  OperatorSet s;
  for (int k = 1; k <= sym.FullOperatorCount; ++k) s.insert(OperatorEntry(sym, k));
  return s;
}

// The same group with its origin moved by o (1/24 units): t' = t + (R - I) o.
inline OperatorSet MoveOrigin(const OperatorSet& ops, const std::vector<int>& o) {
  OperatorSet out;
  for (std::vector<int> e : ops) {
    for (int i = 0; i < 3; ++i) {
      int t = e[9 + i] - o[i];
      for (int j = 0; j < 3; ++j) t += e[3 * i + j] * o[j];
      e[9 + i] = ((t % 24) + 24) % 24;
    }
    out.insert(e);
  }
  return out;
}

inline bool SameUpToOrigin(const OperatorSet& a, const OperatorSet& b) {
  for (int x = 0; x < 24; x += 3)
    for (int y = 0; y < 24; y += 3)
      for (int z = 0; z < 24; z += 3)
        if (MoveOrigin(a, {x, y, z}) == b) return true;
  return false;
}

}  // namespace ket
