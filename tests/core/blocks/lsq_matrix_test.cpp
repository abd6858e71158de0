#include "core/blocks/lsq_matrix.hpp"

#include <gtest/gtest.h>

namespace ket {
namespace {

TEST(LsqMatrixBlocks, LargestBlockAndTotalSkipEmptyBlocks) {
  BlockCount = 3;
  int mode = 2;
  AllocLsqStuff22(mode);
  mode = 1;
  AllocLsqStuff22(mode);
  BlockSize(1) = 3;
  BlockSize(3) = 6;
  int largest = -1, triangle = -1, total = -1;
  BlockSizeExtremes(largest, triangle, total);
  EXPECT_EQ(largest, 6);
  EXPECT_EQ(triangle, 21);
  EXPECT_EQ(total, 9);
  EXPECT_EQ(PackedTriangleIndex(1, 1, 6), 1);
  EXPECT_EQ(PackedTriangleIndex(2, 2, 6), 7);
  EXPECT_EQ(PackedTriangleIndex(6, 6, 6), 21);

  BlockSize.fill(0);
  BlockSizeExtremes(largest, triangle, total);
  EXPECT_EQ(largest, 0);
  EXPECT_EQ(triangle, 0);
  EXPECT_EQ(total, 0);
  mode = 2;
  AllocLsqStuff22(mode);
  BlockCount = 1;
}

TEST(LsqMatrixBlocks, RestraintListBeforeAnyLinesIsEmpty) {
  RestraintLineCount = -1;
  int mode = 1;
  AllocLsqRestraint(mode);
  EXPECT_TRUE(RestraintLines.allocated());
  EXPECT_EQ(RestraintLines.size(), 0);
  mode = 2;
  AllocLsqRestraint(mode);
  EXPECT_FALSE(RestraintKind.allocated());
}

}  // namespace
}  // namespace ket
