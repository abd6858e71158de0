#include "core/phasing/density/extended_reflections.hpp"

#include <gtest/gtest.h>

#include "core/blocks/riflessi.hpp"

namespace ket {
namespace {

class ExtendedGroup : public ::testing::Test {
 protected:
  static void Call(int mode) { AllocExtendedReflectionArrays(mode); }
};

TEST_F(ExtendedGroup, VectorsTakeTheExtendedAndTheObservedLength) {
  nreflDim = 30;
  nrefl = 20;
  Call(1);
  EXPECT_EQ(ExtendedWork1.size(), 30);
  EXPECT_EQ(ExtendedWork4.size(), 20);
  EXPECT_EQ(ExtendedWork5.size(), 20);
  EXPECT_EQ(ExtendedWork21.size(), 30);
  EXPECT_FALSE(ExtendedSpare1.allocated());
  EXPECT_FALSE(MillerIndices.allocated());  // the rest of the block is not touched
}

TEST_F(ExtendedGroup, CreatingAgainZeroesAndFollowsNewLengths) {
  nreflDim = 10;
  nrefl = 5;
  Call(1);
  ExtendedWork7(10) = 3.0f;
  Call(1);
  EXPECT_EQ(ExtendedWork7(10), 0.0f);

  // New counts without a release in between: no vector keeps a stale, shorter length.
  nreflDim = 40;
  nrefl = 25;
  Call(1);
  EXPECT_EQ(ExtendedWork7.size(), 40);
  EXPECT_EQ(ExtendedWork5.size(), 25);

  nreflDim = -3;
  Call(1);
  EXPECT_TRUE(ExtendedWork1.allocated());
  EXPECT_EQ(ExtendedWork1.size(), 0);
}

TEST_F(ExtendedGroup, ReleaseFreesWhateverExists) {
  nreflDim = 10;
  nrefl = 10;
  Call(1);
  ExtendedWork1.deallocate();  // the first vector missing
  Call(2);
  EXPECT_FALSE(ExtendedWork2.allocated());
  EXPECT_FALSE(ExtendedWork21.allocated());
  Call(2);
}

}  // namespace
}  // namespace ket
