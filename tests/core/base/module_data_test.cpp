#include "core/base/module_data.hpp"

#include <gtest/gtest.h>

#include "tests/core/base/stop_capture.hpp"

namespace ket {
namespace {

using testing_support::OutputOfStop;
using testing_support::StopListing;

// A small block: a vector of n, a 3 by n table and an n by m table.
Array<float> Values;
Array<int, 2> Indices;
Array<double, 2> Table;
const BlockMember kBlock[] = {{Values, {kCount1}}, {Indices, {3, kCount1}}, {Table, {kCount1, kCount2}}};

class ModuleData : public ::testing::Test {
 protected:
  void TearDown() override {
    SimulateBlockAllocationFailure(0);
    ReleaseBlockMembers(kBlock);
  }
  void Allocate(int n, int m) {
    const int counts[] = {n, m};
    AllocateBlockMembers(kBlock, counts, "Test Allocation error");
  }
};

TEST_F(ModuleData, AllocatesEveryMemberWithItsShapeAndZeroElements) {
  Allocate(4, 2);
  EXPECT_TRUE(BlockMembersAllocated(kBlock));
  EXPECT_EQ(Values.size(1), 4);
  EXPECT_EQ(Indices.size(1), 3);
  EXPECT_EQ(Indices.size(2), 4);
  EXPECT_EQ(Table.size(1), 4);
  EXPECT_EQ(Table.size(2), 2);
  for (double v : Table) EXPECT_EQ(v, 0.0);
}

TEST_F(ModuleData, NegativeCountsGiveEmptyArraysThatExist) {
  Allocate(-5, 0);
  EXPECT_TRUE(BlockMembersAllocated(kBlock));
  EXPECT_EQ(Values.size(), 0);
  EXPECT_EQ(Indices.size(1), 3);
  EXPECT_EQ(Indices.size(2), 0);
}

TEST_F(ModuleData, SecondAllocationKeepsMembersOfTheRightShapeAndRenewsTheOthers) {
  Allocate(4, 2);
  Values(2) = 7.0f;
  Table(1, 1) = 3.0;
  Allocate(4, 2);
  EXPECT_EQ(Values(2), 7.0f);
  EXPECT_EQ(Table(1, 1), 3.0);

  // Another procedure re-created one member with a length of its own: the pass restores the
  // block's shape.
  Values.allocate(9);
  Allocate(4, 3);
  EXPECT_EQ(Values.size(), 4);
  EXPECT_EQ(Indices.size(2), 4);
  EXPECT_EQ(Table.size(2), 3);
  EXPECT_EQ(Table(1, 1), 0.0);
}

TEST_F(ModuleData, ReleaseFreesWhateverIsAllocatedAndMayBeRepeated) {
  ReleaseBlockMembers(kBlock);  // never allocated
  EXPECT_FALSE(Values.allocated());
  Allocate(3, 1);
  Indices.deallocate();  // a member released elsewhere
  ReleaseBlockMembers(kBlock);
  ReleaseBlockMembers(kBlock);
  EXPECT_FALSE(Values.allocated());
  EXPECT_FALSE(Indices.allocated());
  EXPECT_FALSE(Table.allocated());
}

TEST_F(ModuleData, ZeroClearsOnlyWhatIsAllocated) {
  Allocate(2, 2);
  Values(1) = 1.0f;
  Indices(3, 2) = 5;
  Table.deallocate();
  ZeroBlockMembers(kBlock);
  EXPECT_EQ(Values(1), 0.0f);
  EXPECT_EQ(Indices(3, 2), 0);
  EXPECT_FALSE(Table.allocated());
}

TEST_F(ModuleData, FailedAllocationWritesTheBlockMessageAndStops) {
  // The second member fails; the message line begins with a blank and the stop text is one blank.
  SimulateBlockAllocationFailure(2);
  EXPECT_EQ(OutputOfStop([this] { Allocate(10, 1); }), StopListing(" Test Allocation error", " "));
  // The block can still be released and allocated afterwards.
  ReleaseBlockMembers(kBlock);
  Allocate(1, 1);
  EXPECT_TRUE(BlockMembersAllocated(kBlock));
}

TEST_F(ModuleData, ImpossibleSizeStopsLikeExhaustedMemory) {
  const int huge = 2147483647;
  const int counts[] = {huge, huge};
  const BlockMember table[] = {{Table, {kCount1, kCount2}}};
  EXPECT_EQ(OutputOfStop([&] { AllocateBlockMembers(table, counts, "Test Allocation error"); }),
            StopListing(" Test Allocation error", " "));
}

}  // namespace
}  // namespace ket
