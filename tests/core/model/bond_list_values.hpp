// Test helpers for bond, neighbour and angle lists: a bond list from atom pairs, and a fixture
// whose current cell is cubic with 10 A edges.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/model/bond_records.hpp"
#include "core/model/crystal_data.hpp"

namespace ket {

inline BondList Bonds(const std::vector<std::array<int, 2>>& pairs) {
  BondList list;
  ResizeBondArray(list, static_cast<int>(pairs.size()));
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    list(static_cast<long>(k) + 1).atom1 = pairs[k][0];
    list(static_cast<long>(k) + 1).atom2 = pairs[k][1];
  }
  return list;
}

class CubicCellTest : public ::testing::Test {
 protected:
  void SetUp() override { CurrentMetricTensor = MetricTensor(std::array<float, 6>{10, 10, 10, 90, 90, 90}); }
};

}  // namespace ket
