#include "core/maps/correction_arrays.hpp"

#include <gtest/gtest.h>

#include "core/blocks/module_data.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/maps/fft_grid.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using testing_support::OutputOfStop;
using testing_support::StopListing;

class CorrModBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    FFTGridSize = {2, 3, 4};
    nrefl = 5;
  }
  static void Call(int mode) { AllocCorrMod(mode); }
};

TEST_F(CorrModBlock, TheTwoModesAllocateTheirOwnGroupOnly) {
  Call(1);
  EXPECT_EQ(CorrSampleDistance.size(), 24);
  EXPECT_EQ(CorrProfileTable.size(1), 24);
  EXPECT_EQ(CorrProfileTable.size(2), 2);
  EXPECT_FALSE(RbcSavedPairsA.allocated());
  CorrSampleDensity(24) = 1.0f;
  Call(3);
  EXPECT_EQ(RbcSavedPairsB.size(1), 2);
  EXPECT_EQ(RbcSavedPairsB.size(2), 5);
  EXPECT_EQ(RbcSavedValues.size(), 5);
  EXPECT_EQ(CorrSampleDensity(24), 1.0f);
  // One release call frees both groups.
  Call(2);
  EXPECT_FALSE(CorrSampleDistance.allocated());
  EXPECT_FALSE(RbcSavedValues.allocated());
}

TEST_F(CorrModBlock, EmptyGridAndReleaseOfOneGroup) {
  FFTGridSize = {0, 3, 4};
  Call(1);
  EXPECT_TRUE(CorrSampleDistance.allocated());
  EXPECT_EQ(CorrSampleDistance.size(), 0);
  ::testing::internal::CaptureStdout();
  Call(2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(CorrProfileTable.allocated());
}

TEST_F(CorrModBlock, FailureInTheFirstGroupIsReportedAfterTheSecondIsReleased) {
  Call(1);
  Call(3);
  SimulateBlockReleaseFailure(1);
  EXPECT_EQ(OutputOfStop([] { Call(2); }), StopListing(" CorrMod DeAllocation Error", " "));
  EXPECT_TRUE(CorrSampleDistance.allocated());
  EXPECT_FALSE(RbcSavedPairsA.allocated());
}

}  // namespace
}  // namespace ket
