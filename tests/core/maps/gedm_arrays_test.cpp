#include "core/maps/gedm_arrays.hpp"

#include <gtest/gtest.h>

#include "core/blocks/riflessi.hpp"
#include "core/maps/fft_grid.hpp"

namespace ket {
namespace {

class GedmBlock : public ::testing::Test {
 protected:
  static void Call(int mode) { AllocC_EDM(mode); }
};

TEST_F(GedmBlock, VectorsFollowTheReflectionsAndTheGridTheFFTGrid) {
  nreflDim = 0;
  FFTGridSize = {4, 4, 2};
  Call(1);
  EXPECT_TRUE(GedmVector10.allocated());
  EXPECT_EQ(GedmVector10.size(), 0);
  EXPECT_EQ(GedmMap.lbound(3), 0);
  EXPECT_EQ(GedmMap.ubound(3), 1);
  EXPECT_EQ(GedmMap.size(), 32);
  GedmMap(3, 3, 1) = 1.0f;
  Call(1);
  EXPECT_EQ(GedmMap(3, 3, 1), 0.0f);
}

TEST_F(GedmBlock, ReleaseIsGatedOnTheSelectionFlags) {
  nreflDim = 3;
  Call(1);
  GedmVector3.deallocate();
  Call(2);
  EXPECT_TRUE(GedmVector1.allocated());
  EXPECT_TRUE(GedmMap.allocated());
  Call(1);
  Call(2);
  EXPECT_FALSE(GedmVector1.allocated());
  EXPECT_FALSE(GedmVector3.allocated());
  EXPECT_FALSE(GedmMap.allocated());
}

}  // namespace
}  // namespace ket
