#include "core/blocks/pseudo_translation.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using testing_support::OutputOfStop;
using testing_support::StopListing;

class PseudoBlock : public ::testing::Test {
 protected:
  static void Call(int mode) { AllocPseudoStuff(mode); }
  static std::vector<int> Column(int slot) {
    std::vector<int> words;
    for (int w = 1; w <= 12; ++w) words.push_back(PseudoGenerators(w, slot));
    return words;
  }
};

TEST_F(PseudoBlock, AllocationWritesTheBuiltInCandidates) {
  Call(1);
  const std::vector<int> ones(12, 1);
  EXPECT_EQ(Column(1), ones);
  EXPECT_EQ(Column(73), ones);
  EXPECT_EQ(Column(74), ones);
  EXPECT_EQ(Column(65), (std::vector<int>{1, 0, 0, 2, 0, 1, 0, 2, 1, 1, 1, 1}));
  EXPECT_EQ(Column(2), (std::vector<int>{1, 0, 0, 2, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Column(21), (std::vector<int>{0, 1, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Column(49), (std::vector<int>{0, 1, 3, 4, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Column(64), (std::vector<int>{3, 0, 4, 12, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Column(71), (std::vector<int>{1, 1, 0, 2, 1, 0, 1, 2, 1, 1, 1, 1}));
  EXPECT_EQ(Column(72), (std::vector<int>{1, 0, 0, 2, 0, 1, 0, 2, 0, 0, 1, 2}));
  for (int slot = 1; slot <= kPseudoSlotCount; ++slot) {
    const int expected = slot <= 64 ? 1 : slot <= 71 ? 2 : slot == 72 ? 3 : 0;
    EXPECT_EQ(PseudoGeneratorCount(slot), expected) << slot;
  }
  EXPECT_EQ(PseudoClassTable.size(), 12 * 3 * 74);
  EXPECT_EQ(PseudoEquivIndices.size(1), 48);
}

TEST_F(PseudoBlock, SecondAllocationIsAFailureAndReleaseIsGated) {
  Call(1);
  EXPECT_EQ(OutputOfStop([] { Call(1); }), StopListing(" PseudoStuff Allocation Error", " "));
  Call(2);
  EXPECT_FALSE(PseudoInSum.allocated());
  EXPECT_FALSE(PseudoEquivIndices.allocated());
  // Without the candidate table nothing is released.
  Call(1);
  PseudoGenerators.deallocate();
  Call(2);
  EXPECT_TRUE(PseudoInSum.allocated());
  PseudoGenerators.allocate(12, 74);
}

TEST_F(PseudoBlock, ClassTableHoldsTwelveGroupsAndNoMore) {
  Call(1);
  const int c = 5;
  for (int g = 1; g <= 12; ++g) EXPECT_TRUE(AddPseudoClassEntry(c, 0.1f * g, 2.0f, 1.0f));
  EXPECT_TRUE(AddPseudoClassEntry(c, 0.1f * 3 + 0.0005f, 1.0f, 1.0f));  // same key within 0.001
  EXPECT_FALSE(AddPseudoClassEntry(c, 5.0f, 1.0f, 1.0f));               // a thirteenth key
  EXPECT_EQ(PseudoClassCount(c), 12);
  EXPECT_FLOAT_EQ(PseudoClassTable(3, 2, c), 3.0f);
  EXPECT_FLOAT_EQ(PseudoClassTable(3, 3, c), 2.0f);
  EXPECT_EQ(PseudoClassTable(1, 1, c + 1), 0.0f);
}

}  // namespace
}  // namespace ket
