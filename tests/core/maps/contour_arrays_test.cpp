#include "core/maps/contour_arrays.hpp"

#include <gtest/gtest.h>

#include "core/maps/fft_grid.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {
namespace {

class ContourBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    GuiSessionState = 1;
    FFTGridSize = {4, 2, 2};
  }
  void TearDown() override {
    GuiSessionState = 1;
    Call(AllocMapCont, 2);
    Call(AllocContorno, 2);
    GuiSessionState = 0;
    ContourPointCapacity = 0;
    FFTGridSize = {};
  }
  static void Call(void (*alloc)(int&), int mode) { alloc(mode); }
};

TEST_F(ContourBlocks, WithoutAWindowNothingHappensInAnyMode) {
  GuiSessionState = 0;
  Call(AllocMapCont, 1);
  Call(AllocContorno, 1);
  EXPECT_FALSE(ContourMap.allocated());
  EXPECT_FALSE(ContourPoints.allocated());
  EXPECT_EQ(ContourPointCapacity, 0);
  GuiSessionState = 2;
  Call(AllocMapCont, 1);
  GuiSessionState = 0;
  Call(AllocMapCont, 2);
  EXPECT_TRUE(ContourMap.allocated());
}

TEST_F(ContourBlocks, SecondAllocationKeepsAndClears) {
  Call(AllocMapCont, 1);
  Call(AllocContorno, 1);
  EXPECT_EQ(ContourMap.lbound(2), 0);
  EXPECT_EQ(ContourMap.ubound(1), 3);
  EXPECT_EQ(ContourPointCapacity, 380000);
  EXPECT_EQ(ContourPoints.size(1), 4);
  EXPECT_EQ(ContourPoints.size(2), 380000);
  ContourMap(3, 1, 1) = 2.0f;
  ContourPoints(4, 380000) = 7.0f;
  FFTGridSize = {8, 8, 8};
  ContourPointCapacity = 10;
  Call(AllocMapCont, 1);
  Call(AllocContorno, 1);
  EXPECT_EQ(ContourMap.size(1), 4);
  EXPECT_EQ(ContourMap(3, 1, 1), 0.0f);
  EXPECT_EQ(ContourPoints(4, 380000), 0.0f);
  EXPECT_EQ(ContourPointCapacity, 380000);
  Call(AllocContorno, 2);
  EXPECT_FALSE(ContourPoints.allocated());
}

}  // namespace
}  // namespace ket
