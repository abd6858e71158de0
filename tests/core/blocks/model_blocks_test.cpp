#include "core/blocks/model_blocks.hpp"

#include <gtest/gtest.h>

#include "tests/core/blocks/atom_model_fixture.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using ModelBlocks = testing_support::AtomModelTest;

TEST_F(ModelBlocks, ConnectivityModelBondsNeedTheRecordsFirst) {
  int mode = 1;
  EXPECT_EQ(testing_support::OutputOfStop([&] { AllocConnectivity(mode); }),
            testing_support::StopListing(" Connectivity Allocation-sequence Error", " "));
}

TEST_F(ModelBlocks, ConnectivityClearsOnlyTheCountedColumns) {
  ModelCapacity = 2;
  BondCapacity = 9800;
  int mode = 0;
  AllocConnectivity(mode);
  ASSERT_EQ(ModelBondCount.size(), 2);
  EXPECT_EQ(ModelBondCount(2), 0);
  EXPECT_FALSE(ModelBondLists(1).ModelBonds.allocated());

  CurrentModel = 2;
  mode = 1;
  AllocConnectivity(mode);  // count 0: allocated, nothing cleared
  Array<float, 2>& bonds = ModelBondLists(2).ModelBonds;
  ASSERT_EQ(bonds.size(1), 4);
  ASSERT_EQ(bonds.size(2), 9800);
  bonds(1, 1) = 5.0f;
  bonds(1, 3) = 6.0f;
  ModelBondCount(2) = 2;
  AllocConnectivity(mode);
  EXPECT_EQ(bonds(1, 1), 0.0f);
  EXPECT_EQ(bonds(1, 3), 6.0f);

  // A bond capacity grown since the allocation gives a new, larger array.
  BondCapacity = 12000;
  AllocConnectivity(mode);
  EXPECT_EQ(ModelBondLists(2).ModelBonds.size(2), 12000);

  mode = 99;
  AllocConnectivity(mode);
  EXPECT_FALSE(ModelBondLists.allocated());
  AllocConnectivity(mode);
  EXPECT_FALSE(ModelBondCount.allocated());
}

TEST_F(ModelBlocks, BuildStuffRaisesPeakCapacityAndReusesLargeEnoughArrays) {
  WorkingAtomCount = 10;
  PeakCapacity = 25;
  PeakLinkCapacity = 400;
  SpeciesCount = 3;
  int mode = 1;
  AllocBuildStuff(mode);
  EXPECT_EQ(PeakCapacity, 500);
  EXPECT_EQ(FragmentPeakCount.size(), 500);
  EXPECT_EQ(PeakConnectivity.size(1), 400);
  EXPECT_EQ(PeakConnectivity.size(2), 26);
  EXPECT_EQ(SpeciesBondTable.size(2), 3);
  EXPECT_EQ(PeakLabelCode.size(), 10);
  PeakSite(1, 1) = 0.3f;
  AllocBuildStuff(mode);
  EXPECT_EQ(PeakSite(1, 1), 0.3f);
  WorkingAtomCount = 11;  // one peak more than the label codes hold: made anew
  AllocBuildStuff(mode);
  EXPECT_EQ(PeakLabelCode.size(), 11);
  mode = 2;
  AllocBuildStuff(mode);
  EXPECT_FALSE(FragmentPeakCount.allocated());
  EXPECT_FALSE(NeighbourHeightSum.allocated());
}

TEST_F(ModelBlocks, TestModelCapacityFromTheAtomCapacity) {
  struct Case {
    int atom_capacity;
    int capacity;
    int bonds;
  } cases[] = {{0, 2500, 3750}, {200, 500, 750}, {1000, 1500, 2250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atom_capacity);
    AtomCapacity = c.atom_capacity;
    int mode = 1;
    AllocTestModel(mode);
    EXPECT_EQ(TestModelCapacity, c.capacity);
    EXPECT_EQ(TestAtomSite.size(2), c.capacity);
    EXPECT_EQ(TestBonds.size(2), c.bonds);
    EXPECT_EQ(TestMatchIndex(1), 0);
    mode = 2;
    AllocTestModel(mode);
    EXPECT_FALSE(TestAlignedSite.allocated());
    EXPECT_FALSE(TestAtomClass.allocated());
  }
  AtomCapacity = 0;
}

}  // namespace
}  // namespace ket
