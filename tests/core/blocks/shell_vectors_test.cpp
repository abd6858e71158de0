#include "core/blocks/shell_vectors.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/blocks/riflessi.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using testing_support::OutputOfStop;
using testing_support::StopListing;

class ShellBlocks : public ::testing::Test {};

TEST_F(ShellBlocks, ScalesStartAtOneEverythingElseAtZeroAlsoWhenKept) {
  nreflDim = 12;
  shell_vectors::NreflDim = 12;
  NShell = 5;
  AllocArrays(1);
  EXPECT_EQ(ReflSortOrder.size(), 12);
  EXPECT_EQ(ShellLimits.size(1), 5);
  EXPECT_EQ(ShellLimits.size(2), 2);
  for (float s : ShellScale) EXPECT_EQ(s, 1.0f);
  ReflShell(12) = 5;
  ShellScale(2) = 7.0f;
  NShell = 8;
  AllocArrays(1);
  EXPECT_EQ(ShellScale.size(), 5);
  EXPECT_EQ(ReflShell(12), 0);
  EXPECT_EQ(ShellScale(2), 1.0f);
}

TEST_F(ShellBlocks, NoShellsGiveEmptyShellArrays) {
  nreflDim = 4;
  NShell = 0;
  AllocArrays(1);
  EXPECT_TRUE(ShellLimits.allocated());
  EXPECT_EQ(ShellMeanWork.size(), 0);
}

TEST_F(ShellBlocks, VectorsAlwaysHoldTheReflectionsOfTheStatistics) {
  // A count above the list's extent sizes the vectors by the count.
  nreflDim = 10;
  shell_vectors::NreflDim = 15;
  AllocArrays(1);
  EXPECT_EQ(ReflResolution.size(), 15);
  // A kept block that is too short cannot take them: the run stops instead of overrunning.
  shell_vectors::NreflDim = 16;
  EXPECT_EQ(OutputOfStop([] { AllocArrays(1); }), StopListing(" Arrays Allocation error", " "));
}

TEST(ShellPositionsTest, EqualShellsAndTheRestInTheLast) {
  std::vector<int> sizes;
  for (int s = 1; s <= 5; ++s) {
    int first = 0, last = 0;
    ShellPositions(s, 5, 12, first, last);
    sizes.push_back(last - first + 1);
    if (s == 3) {
      EXPECT_EQ(first, 5);
    }
  }
  EXPECT_EQ(sizes, (std::vector<int>{2, 2, 2, 2, 4}));
  int first = 0, last = 0;
  ShellPositions(2, 5, 3, first, last);  // fewer reflections than shells
  EXPECT_LT(last, first);
}

TEST_F(ShellBlocks, PhaseRelationsKeepTheirLengthAndAreCleared) {
  PhaseRelationsLength = 40;
  AllocPhaseStuff(1);
  iph(40) = 9;
  PhaseRelationsLength = 80;
  AllocPhaseStuff(1);
  EXPECT_EQ(iph.size(), 40);
  EXPECT_EQ(iph(40), 0);
  AllocPhaseStuff(2);
  AllocPhaseStuff(2);
  EXPECT_FALSE(iph.allocated());
}

}  // namespace
}  // namespace ket
