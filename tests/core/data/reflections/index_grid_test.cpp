// The grid of the merge over every index triple up to the largest indices.
#include "core/data/reflections/unobserved.hpp"

#include <gtest/gtest.h>

#include "core/blocks/riflessi.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

// A grid too large to allocate stops the run, saying which indices asked for it.
TEST(IndexGrid, AGridTooLargeStopsTheRunWithItsIndices) {
  for (int i = 1; i <= 3; ++i) MaxIndex(i) = 2000;
  const std::string out = testing_support::OutputOfStop([] { AllocateIndexGrid(); });
  EXPECT_EQ(out, testing_support::StopListing(" ibig Allocation error\n The grid of indices up to h, k, l =  2000  2000"
                                              "  2000 needs 32024006000 cells: the reflection indices, or the cell at "
                                              "this resolution, are too large",
                                              ""));
  for (int i = 1; i <= 3; ++i) MaxIndex(i) = 0;
  ReleaseIndexGrid();
}

}  // namespace
}  // namespace ket
