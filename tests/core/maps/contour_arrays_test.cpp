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
};

TEST_F(ContourBlocks, WithoutAWindowNothingHappensInAnyMode) {
  GuiSessionState = 0;
  AllocMapCont(1);
  AllocContorno(1);
  EXPECT_FALSE(ContourMap.allocated());
  EXPECT_FALSE(ContourPoints.allocated());
  EXPECT_EQ(ContourPointCapacity, 0);
  GuiSessionState = 2;
  AllocMapCont(1);
  GuiSessionState = 0;
  AllocMapCont(2);
  EXPECT_TRUE(ContourMap.allocated());
}

TEST_F(ContourBlocks, SecondAllocationKeepsAndClears) {
  AllocMapCont(1);
  AllocContorno(1);
  EXPECT_EQ(ContourMap.lbound(2), 0);
  EXPECT_EQ(ContourMap.ubound(1), 3);
  EXPECT_EQ(ContourPointCapacity, 380000);
  EXPECT_EQ(ContourPoints.size(1), 4);
  EXPECT_EQ(ContourPoints.size(2), 380000);
  ContourMap(3, 1, 1) = 2.0f;
  ContourPoints(4, 380000) = 7.0f;
  FFTGridSize = {8, 8, 8};
  ContourPointCapacity = 10;
  AllocMapCont(1);
  AllocContorno(1);
  EXPECT_EQ(ContourMap.size(1), 4);
  EXPECT_EQ(ContourMap(3, 1, 1), 0.0f);
  EXPECT_EQ(ContourPoints(4, 380000), 0.0f);
  EXPECT_EQ(ContourPointCapacity, 380000);
  AllocContorno(2);
  EXPECT_FALSE(ContourPoints.allocated());
}

}  // namespace
}  // namespace ket
