#include "core/blocks/histogram_arrays.hpp"

#include <gtest/gtest.h>

#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using testing_support::OutputOfStop;
using testing_support::StopListing;

class HistoBlock : public ::testing::Test {
 protected:
  void SetUp() override { nreflDim = 6; }
  static void Call(int mode) { AllocHistoStuff(mode); }
};

TEST_F(HistoBlock, PairArraysExistOnlyWithGeneratedReflections) {
  numbgen = 0;
  Call(1);
  EXPECT_EQ(HistoSortTable.size(1), 4);
  EXPECT_EQ(HistoSortTable.size(2), 6);
  EXPECT_FALSE(HistoPairsA.allocated());
  HistoValues(6) = 2.0f;
  numbgen = 3;
  Call(1);
  EXPECT_EQ(HistoPairsB.size(2), 6);
  EXPECT_EQ(HistoValues(6), 0.0f);
  // Releasing with only the first pair allocated is no error.
  HistoPairsA.deallocate();
  HistoPairsB.deallocate();
  Call(2);
  EXPECT_FALSE(HistoValues.allocated());
}

TEST_F(HistoBlock, AnomalousOrDerivativeDataChangeNothing) {
  Call(1);
  HistoValues(1) = 4.0f;
  for (int kind : {1, 2}) {
    DataKind = kind;
    Call(1);
    Call(2);
    EXPECT_TRUE(HistoValues.allocated());
    EXPECT_EQ(HistoValues(1), 4.0f);
  }
}

TEST_F(HistoBlock, AllocationMessageKeepsItsTrailingBlank) {
  SimulateBlockAllocationFailure(1);
  EXPECT_EQ(OutputOfStop([] { Call(1); }), StopListing(" HistoStuff Allocation error ", " "));
}

}  // namespace
}  // namespace ket
