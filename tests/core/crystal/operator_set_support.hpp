// Operator sets of the current space group for comparisons with a reference or with another
// set-up of the same group: rotation rows and translation in 1/24, reduced into 0..23.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <utility>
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

// Settings whose origin the symbol parser's origin table leaves elsewhere than the independent
// reference does, and the one setting with a glide that the parser's plane table does not allow
// in its place.
inline const std::set<std::string> kOtherOriginSettings{"p n m 21", "c m m b", "a c m m", "b m a m", "c c c b",
                                                       "a c a a", "b b a b", "i m m b", "i b m m", "i m a m"};
inline const std::set<std::string> kRefusedSettings{"c -4 2 b"};

// Equal operator sets, or for the settings of kOtherOriginSettings equal up to an origin shift.
inline void ExpectSameOperators(const OperatorSet& got, const OperatorSet& want, const std::string& setting) {
  if (kOtherOriginSettings.count(setting)) {
    EXPECT_TRUE(SameUpToOrigin(got, want));
  } else {
    EXPECT_EQ(got, want);
  }
}

// The names of a space-group list file (lower case, blanks inside) with their group numbers.
inline std::vector<std::pair<std::string, int>> SpaceGroupListNames(const std::string& path) {
  std::vector<std::pair<std::string, int>> names;
  std::ifstream in(path);
  std::string line;
  for (int n = 1; std::getline(in, line) && !line.starts_with("$$$$"); ++n) {
    if (n <= 26) continue;
    std::string name = line.substr(0, 12);
    name.erase(name.find_last_not_of(' ') + 1);
    names.emplace_back(name, std::stoi(line.substr(15, 5)));
  }
  return names;
}

}  // namespace ket
