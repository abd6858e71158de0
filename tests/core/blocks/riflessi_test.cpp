#include "core/blocks/riflessi.hpp"

#include <gtest/gtest.h>

#include "core/blocks/loaded_data.hpp"
#include "core/blocks/module_data.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

class RiflessiBlock : public ::testing::Test {
 protected:
  static void Allocate() {
    int mode = 1;
    AllocRiflessi(mode);
  }
  static void Release() {
    int mode = 2;
    AllocRiflessi(mode);
  }
};

TEST_F(RiflessiBlock, EmptyListExistsAndMarksTheWorkingList) {
  Allocate();
  EXPECT_TRUE(MillerIndices.allocated());
  EXPECT_EQ(MillerIndices.size(1), 3);
  EXPECT_EQ(MillerIndices.size(2), 0);
  EXPECT_EQ(ReplacementWork.size(2), 10);
  EXPECT_FALSE(DerivF.allocated());
  EXPECT_EQ(LoadedDataStatus(data_flag::kReflections), kWorkingListAllocated);
}

TEST_F(RiflessiBlock, ListGrowsButNeverShrinksAndIsClearedOnEveryAllocation) {
  nreflDim = 1000;
  Allocate();
  Eobs(1000) = 2.5f;
  MillerIndices(3, 1000) = 7;
  ReplacementWork(1000, 10) = 1.0f;
  nreflDim = 800;
  Allocate();
  EXPECT_EQ(RiflessiCapacity(), 1000);
  EXPECT_EQ(Eobs.size(), 1000);
  EXPECT_EQ(Eobs(1000), 0.0f);
  EXPECT_EQ(MillerIndices(3, 1000), 0);
  EXPECT_EQ(ReplacementWork(1000, 10), 0.0f);
  nreflDim = 1200;
  Allocate();
  EXPECT_EQ(RiflessiCapacity(), 1200);
  EXPECT_EQ(SigmaA.size(), 1200);
  EXPECT_EQ(ReplacementWork.size(1), 1200);
}

TEST_F(RiflessiBlock, MembersRecreatedPrivatelyAreBroughtBackToTheCapacity) {
  nreflDim = 50;
  Allocate();
  ModelFcalc.allocate(20);       // a procedure's own, shorter copy
  InResolutionRange.deallocate();  // and one released privately
  Allocate();
  EXPECT_EQ(ModelFcalc.size(), 50);
  EXPECT_EQ(InResolutionRange.size(), 50);
  Release();
  EXPECT_FALSE(ModelFcalc.allocated());
}

TEST_F(RiflessiBlock, ReleaseOfANeverAllocatedListOnlyClearsTheFlag) {
  LoadedDataStatus(data_flag::kReflections) = kReflectionsLoaded;
  Release();
  Release();
  EXPECT_FALSE(MillerIndices.allocated());
  EXPECT_EQ(LoadedDataStatus(data_flag::kReflections), 0);
}

TEST_F(RiflessiBlock, DataSetGroupFollowsTheSwitchesAtEveryCall) {
  nreflDim = 10;
  DataKind = 1;
  Allocate();
  EXPECT_EQ(DerivF.size(1), 10);
  EXPECT_EQ(DerivF.size(2), 0);  // DerivativeCount 0
  EXPECT_EQ(NativeF.size(), 10);

  // Twinned native data: the group exists, is cleared, and goes with the release.
  DataKind = 0;
  TwinData = 1;
  DerivativeCount = 1;
  Allocate();
  NormDerivF(10, 1) = 4.0f;
  Allocate();
  EXPECT_EQ(NormDerivF(10, 1), 0.0f);
  Release();
  EXPECT_FALSE(DerivF.allocated());

  // Native data after derivative data: the group is not kept with stale extents.
  DataKind = 2;
  DerivativeCount = 3;
  Allocate();
  EXPECT_EQ(DerivSigmaF.size(2), 3);
  DataKind = 0;
  TwinData = 0;
  Allocate();
  EXPECT_FALSE(DerivSigmaF.allocated());
  EXPECT_FALSE(SigmaAWork.allocated());
}

TEST_F(RiflessiBlock, FailureInAnyArrayStopsWithTheRiflessiMessage) {
  nreflDim = 5;
  SimulateBlockAllocationFailure(1);
  EXPECT_EQ(testing_support::OutputOfStop(Allocate),
            testing_support::StopListing(" Riflessi Allocation error", " "));
}

}  // namespace
}  // namespace ket
