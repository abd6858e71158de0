#include "core/blocks/mr_renormalisation.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "core/blocks/mr_solution_lists.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/saved_reflections.hpp"

namespace ket {
namespace {

namespace mr = arrays_mr;

TEST(RenormalisationArrays, TheModeChoosesTheReflectionList) {
  riflessi_c::CalcReflCount = 5;
  TraReflCount = 7;
  nreflDim = 9;
  mr::NShell = 10;
  for (const auto& [mode, n] : {std::pair{1, 5}, std::pair{3, 7}, std::pair{-1, 9}}) {
    int m = mode;
    AllocArraysMR(m);
    EXPECT_EQ(mr::ReflResolution.size(), n) << mode;
    EXPECT_EQ(mr::ReflSortOrder.size(), n) << mode;
    EXPECT_EQ(mr::ShellLimits.size(1), 10) << mode;
    EXPECT_EQ(mr::ShellLimits.size(2), 2) << mode;
    m = 2;
    AllocArraysMR(m);
    EXPECT_FALSE(mr::ShellScale.allocated());
  }
  nreflDim = 0;
}

TEST(RenormalisationArrays, ShellScalesStartAtOneAndOtherModesDoNothing) {
  nreflDim = 3;
  mr::NShell = 2;
  int mode = -1;
  AllocArraysMR(mode);
  mr::ShellScale(2) = 4.0f;
  mr::ShellMeanWork(1) = 3.0f;
  AllocArraysMR(mode);
  EXPECT_EQ(mr::ShellScale(2), 1.0f);
  EXPECT_EQ(mr::ShellMeanWork(1), 0.0f);
  for (int other : {0, 4, -2}) {
    AllocArraysMR(other);
    EXPECT_TRUE(mr::ReflResolution.allocated()) << other;
  }
  mode = 2;
  AllocArraysMR(mode);
  EXPECT_FALSE(mr::ReflResolution.allocated());
  nreflDim = 0;
}

}  // namespace
}  // namespace ket
