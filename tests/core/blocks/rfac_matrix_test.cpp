#include "core/blocks/rfac_matrix.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ket {
namespace {

class RfacMatrixBlock : public ::testing::Test {
 protected:
  static void Call(int mode) { AllocRfacMatrix(mode); }
  static void Allocate(int slots, int blocks) {
    TrialSlotCount = slots;
    TrialBlockCount = blocks;
    Call(1);
  }
};

TEST_F(RfacMatrixBlock, EachAllocationTakesTheCurrentSizes) {
  Allocate(10, 3);
  TrialTable(3, 10, 3) = -9999.0f;
  Allocate(4, 1);
  EXPECT_EQ(TrialTable.size(1), 8);
  EXPECT_EQ(TrialTable.size(2), 4);
  EXPECT_EQ(TrialTable.size(3), 1);
  EXPECT_EQ(TrialTableCopy.size(2), 4);
  EXPECT_EQ(TrialTable(3, 4, 1), 0.0f);
}

TEST_F(RfacMatrixBlock, StrategyWithoutBlocksGivesAnEmptyTable) {
  Allocate(std::numeric_limits<int>::min(), 0);
  EXPECT_TRUE(TrialTable.allocated());
  EXPECT_EQ(TrialTable.size(), 0);
  Call(2);
  Call(2);
  EXPECT_FALSE(TrialTable.allocated());
  EXPECT_FALSE(TrialTableCopy.allocated());
}

}  // namespace
}  // namespace ket
