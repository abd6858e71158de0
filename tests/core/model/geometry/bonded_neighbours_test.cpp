#include "core/model/geometry/bonded_neighbours.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ket {
namespace {

void SetBonds(const std::vector<std::array<int, 3>>& bonds) {
  WorkingBondList(1) = static_cast<int>(bonds.size());
  for (std::size_t k = 1; k <= bonds.size(); ++k) {
    for (int i = 0; i < 3; ++i) WorkingBondList(3 * static_cast<int>(k) - 1 + i) = bonds[k - 1][i];
  }
}

std::vector<int> Column(int atom) {
  std::vector<int> column;
  const int count = BondedNeighbourTable(2, atom);
  for (int row = 1; row <= count + 2; ++row) column.push_back(BondedNeighbourTable(row, atom));
  return column;
}

class BondedNeighbours : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocAtomi(0);
    EnsureAtomCapacity(20);
  }
};

TEST_F(BondedNeighbours, ColumnsSortedAndSkippedEntries) {
  // Atom 6 has no bond; the entry (2, 7) with a negative flag is not a bond; (2, 3) twice is kept
  // twice.
  SetBonds({{1, 5, 0}, {1, 3, 0}, {1, 4, 1}, {2, 7, -1}, {2, 3, 0}, {3, 2, 0}});
  int group = 0;
  BuildBondedNeighbourTable(group);
  EXPECT_EQ(Column(1), (std::vector<int>{1, 3, 3, 4, 5}));
  EXPECT_EQ(Column(3), (std::vector<int>{3, 3, 1, 2, 2}));
  EXPECT_EQ(Column(6), (std::vector<int>{0, 0}));
  EXPECT_EQ(Column(7), (std::vector<int>{0, 0}));
  EXPECT_EQ(Column(2), (std::vector<int>{2, 2, 3, 3}));
}

TEST_F(BondedNeighbours, EleventhBondLeftOutForBothAtoms) {
  std::vector<std::array<int, 3>> bonds;
  for (int k = 2; k <= 12; ++k) bonds.push_back({1, k, 0});
  bonds.push_back({12, 13, 0});
  SetBonds(bonds);
  int group = 0;
  BuildBondedNeighbourTable(group);
  EXPECT_EQ(BondedNeighbourTable(2, 1), kMaxBondedNeighbours);
  EXPECT_EQ(BondedNeighbourTable(kBondedNeighbourRows, 1), 11);
  EXPECT_EQ(Column(12), (std::vector<int>{12, 1, 13}));
  // A rebuild starts from an empty table.
  SetBonds({{4, 5, 0}});
  BuildBondedNeighbourTable(group);
  EXPECT_EQ(Column(1), (std::vector<int>{0, 0}));
  EXPECT_EQ(Column(4), (std::vector<int>{4, 1, 5}));
}

}  // namespace
}  // namespace ket
