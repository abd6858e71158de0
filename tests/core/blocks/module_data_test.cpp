#include "core/blocks/module_data.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base/io/io_units.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using testing_support::OutputOfStop;
using testing_support::StopListing;

// A small block: a vector of n, a 3 by n table and an n by m table.
Array<float> Values;
Array<int, 2> Indices;
Array<double, 2> Table;
const BlockMember kBlock[] = {{Values, {kCount1}}, {Indices, {3, kCount1}}, {Table, {kCount1, kCount2}}};
// Its sizing count and label, with their start values.
int BlockLength = 3;
std::string BlockLabel = "start";
const StartValue kBlockStart[] = {BlockLength, BlockLabel};

class ModuleData : public ::testing::Test {
 protected:
  // The test's own block is not in the reset table.
  void TearDown() override { ReleaseBlockMembers(kBlock); }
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

TEST_F(ModuleData, ResetReleasesEveryTableAlsoWhereAReleaseWouldFailAndRestoresTheValues) {
  Allocate(4, 2);
  BlockLength = 9;
  BlockLabel = "changed";
  SimulateBlockReleaseFailure(1);
  ResetBlock({std::span(kBlock).first(1), std::span(kBlock).subspan(1)}, kBlockStart);
  EXPECT_FALSE(Values.allocated());
  EXPECT_FALSE(Indices.allocated());
  EXPECT_FALSE(Table.allocated());
  EXPECT_EQ(BlockLength, 3);
  EXPECT_EQ(BlockLabel, "start");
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

// The keep, renew and fresh strategies and the gated release, on the same block.
class BlockStrategies : public ModuleData {
 protected:
  static constexpr BlockMessage kAllocError{"Test Allocation Error"};
  static constexpr BlockMessage kReleaseError{"Test DeAllocation Error"};
  static void Keep(long n, long m) {
    const long counts[] = {n, m};
    AllocateKeptMembers(kBlock, counts, kAllocError);
  }
  static void Renew(long n, long m) {
    const long counts[] = {n, m};
    RenewBlockMembers(kBlock, counts, kAllocError, kReleaseError);
  }
  static void Fresh(long n, long m) {
    const long counts[] = {n, m};
    AllocateFreshMembers(kBlock, counts, kAllocError);
  }
  static void Release() { ReleaseGatedMembers(kBlock, kBlock[0], kReleaseError); }
};

TEST_F(BlockStrategies, KeepLeavesAllocatedMembersWithTheirExtentsAndContents) {
  Keep(4, 2);
  Values(4) = 2.5f;
  Keep(8, 5);
  EXPECT_EQ(Values.size(), 4);
  EXPECT_EQ(Values(4), 2.5f);
  EXPECT_EQ(Table.size(2), 2);
  // A member released by a user comes back with the current counts.
  Table.deallocate();
  Keep(8, 5);
  EXPECT_EQ(Table.size(1), 8);
  EXPECT_EQ(Table.size(2), 5);
  EXPECT_EQ(Values.size(), 4);
}

TEST_F(BlockStrategies, RenewTakesTheNewCountsAndAnEmptyShapeIsNoFailure) {
  Renew(4, 2);
  Values(1) = 1.0f;
  Renew(6, 0);
  EXPECT_EQ(Values.size(), 6);
  EXPECT_EQ(Values(1), 0.0f);
  EXPECT_TRUE(Table.allocated());
  EXPECT_EQ(Table.size(2), 0);
}

TEST_F(BlockStrategies, FreshAllocationOfAnExistingBlockIsAFailure) {
  Fresh(2, 2);
  EXPECT_TRUE(BlockMembersAllocated(kBlock));
  EXPECT_EQ(OutputOfStop([] { Fresh(2, 2); }), StopListing(" Test Allocation Error", " "));
}

TEST_F(BlockStrategies, KeptAllocationAttemptsEveryMemberBeforeItStops) {
  SimulateBlockAllocationFailure(1);
  EXPECT_EQ(OutputOfStop([] { Keep(3, 3); }), StopListing(" Test Allocation Error", " "));
  EXPECT_FALSE(Values.allocated());
  EXPECT_TRUE(Indices.allocated());
  EXPECT_TRUE(Table.allocated());
}

TEST_F(BlockStrategies, StatusesNameTheFailedMember) {
  SimulateBlockAllocationFailure(2);
  const long counts[] = {3, 3};
  int statuses[4] = {9, 9, 9, 9};
  EXPECT_EQ(TryAllocateMissingMembers(kBlock, counts, statuses), 1);
  EXPECT_EQ(statuses[0], 0);
  EXPECT_NE(statuses[1], 0);
  EXPECT_EQ(statuses[2], 0);
  EXPECT_EQ(statuses[3], 9);
}

TEST_F(BlockStrategies, GatedReleaseFreesWhatIsAllocatedAndSkipsTheRest) {
  // Gate absent: nothing is released, nothing written.
  Keep(2, 2);
  Values.deallocate();
  ::testing::internal::CaptureStdout();
  Release();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(Indices.allocated());
  // Gate present, a later member released by a user: the others go, no error.
  Keep(2, 2);
  Indices.deallocate();
  ::testing::internal::CaptureStdout();
  Release();
  Release();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(Values.allocated());
  EXPECT_FALSE(Table.allocated());
}

TEST_F(BlockStrategies, RealReleaseFailureEndsTheChainWithTheMessage) {
  Keep(2, 2);
  SimulateBlockReleaseFailure(2);
  EXPECT_EQ(OutputOfStop([] { Release(); }), StopListing(" Test DeAllocation Error", " "));
  EXPECT_FALSE(Values.allocated());
  EXPECT_TRUE(Table.allocated());
}

TEST_F(BlockStrategies, ZeroBasedMembersSpanZeroToExtentMinusOne) {
  Array<float, 3> grid;
  const BlockMember member[] = {{grid, {kCount1, kCount2, kCount3}, 0}};
  const long counts[] = {4, 3, 0};
  AllocateKeptMembers(member, counts, kAllocError);
  EXPECT_EQ(grid.lbound(1), 0);
  EXPECT_EQ(grid.ubound(1), 3);
  EXPECT_EQ(grid.ubound(2), 2);
  EXPECT_EQ(grid.size(3), 0);
  EXPECT_TRUE(grid.allocated());
  // The resizing pass recognises a zero-based member of the right shape.
  grid.deallocate();
  const long counts2[] = {2, 2, 2};
  AllocateKeptMembers(member, counts2, kAllocError);
  grid(1, 1, 1) = 5.0f;
  const int same[] = {2, 2, 2};
  AllocateBlockMembers(member, same, "Test Allocation error");
  EXPECT_EQ(grid(1, 1, 1), 5.0f);
}

TEST_F(BlockStrategies, OutputUnitMessagesGoToTheListing) {
  const auto path = std::filesystem::temp_directory_path() / "ket_module_data_listing.txt";
  const int unit = UnitNewNumber();
  ASSERT_EQ(UnitOpen(unit, path.string(), UnitOpenSpec{}), 0);
  const int saved = OutputUnit;
  OutputUnit = unit;
  SimulateBlockAllocationFailure(1);
  const long counts[] = {1, 1};
  const std::string stdout_text = OutputOfStop([&] {
    AllocateKeptMembers(kBlock, counts, BlockMessage{"Listing error ", ReportUnit::kOutputUnit});
  });
  OutputUnit = saved;
  UnitClose(unit);
  std::ifstream in(path);
  std::stringstream listing;
  listing << in.rdbuf();
  std::filesystem::remove(path);
  EXPECT_EQ(stdout_text.find("Listing error"), std::string::npos);
  EXPECT_EQ(listing.str().substr(0, 15), " Listing error ");
}

}  // namespace
}  // namespace ket
