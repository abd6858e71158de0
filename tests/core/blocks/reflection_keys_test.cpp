#include "core/blocks/reflection_keys.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/blocks/module_data.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using testing_support::OutputOfStop;

class ReflectionKeys : public ::testing::Test {
 protected:
  static void Invar(int mode) { AllocInvarStuff(mode); }
};

TEST_F(ReflectionKeys, StridesAndKeysOfTheLimits) {
  ASSERT_TRUE(SetReflectionKeyLimits(10, 12, 15));
  EXPECT_EQ(KeyStrideK, 31);
  EXPECT_EQ(KeyStrideH, 775);
  EXPECT_EQ(ReflectionKeyCount, 8137);
  EXPECT_EQ(PackedReflectionKey(1, 2, 3), 840);
  EXPECT_EQ(PackedReflectionKey(-1, -2, -3), -840);
  int entry = 0;
  ASSERT_TRUE(ReflectionKeyEntry(-1, -2, -3, entry));
  EXPECT_EQ(entry, 840);
}

TEST_F(ReflectionKeys, EveryTripleInRangeRoundTripsAndOthersAreRejected) {
  struct Limits {
    int h, k, l;
  };
  for (const Limits lim : {Limits{10, 12, 15}, Limits{0, 0, 4}, Limits{3, 0, 0}, Limits{2, 5, 0}}) {
    SCOPED_TRACE(std::to_string(lim.h) + " " + std::to_string(lim.k) + " " + std::to_string(lim.l));
    ASSERT_TRUE(SetReflectionKeyLimits(lim.h, lim.k, lim.l));
    int seen_largest = 0;
    for (int h = -lim.h; h <= lim.h; ++h) {
      for (int k = -lim.k; k <= lim.k; ++k) {
        for (int l = -lim.l; l <= lim.l; ++l) {
          int entry = -1;
          const bool ok = ReflectionKeyEntry(h, k, l, entry);
          if (h == 0 && k == 0 && l == 0) {
            EXPECT_FALSE(ok);
            continue;
          }
          ASSERT_TRUE(ok);
          ASSERT_GE(entry, 1);
          ASSERT_LE(entry, ReflectionKeyCount);
          seen_largest = std::max(seen_largest, entry);
          int h2 = 0, k2 = 0, l2 = 0;
          UnpackReflectionKey(PackedReflectionKey(h, k, l), h2, k2, l2);
          ASSERT_EQ(h2, h);
          ASSERT_EQ(k2, k);
          ASSERT_EQ(l2, l);
        }
      }
    }
    EXPECT_EQ(seen_largest, ReflectionKeyCount);
    int entry = 0;
    EXPECT_FALSE(ReflectionKeyEntry(lim.h + 1, 0, 0, entry));
    EXPECT_FALSE(ReflectionKeyEntry(0, -lim.k - 1, 0, entry));
    EXPECT_FALSE(ReflectionKeyEntry(0, 0, lim.l + 1, entry));
  }
}

TEST_F(ReflectionKeys, LimitsWhoseKeysOverflowThirtyTwoBitsAreRefused) {
  ASSERT_TRUE(SetReflectionKeyLimits(10, 12, 15));
  EXPECT_FALSE(SetReflectionKeyLimits(1000, 1000, 1000));  // largest key about 4.0e9
  EXPECT_EQ(ReflectionKeyCount, 8137);
  // The largest limits that still fit: every key and its entry stay exact.
  ASSERT_TRUE(SetReflectionKeyLimits(1000, 1000, 535));
  int entry = 0;
  ASSERT_TRUE(ReflectionKeyEntry(-1000, -1000, -535, entry));
  EXPECT_EQ(entry, ReflectionKeyCount);
  int h = 0, k = 0, l = 0;
  UnpackReflectionKey(-ReflectionKeyCount, h, k, l);
  EXPECT_EQ(h, -1000);
  EXPECT_EQ(k, -1000);
  EXPECT_EQ(l, -535);
  EXPECT_FALSE(SetReflectionKeyLimits(1000, 1000, 536));
  EXPECT_FALSE(SetReflectionKeyLimits(-1, 0, 0));
}

TEST_F(ReflectionKeys, EquivalentsCapacityHasAFloor) {
  EXPECT_EQ(EquivCapacityFor(4, 500, 1000), 8000);
  EXPECT_EQ(EquivCapacityFor(8, 500, 1000), 12000);
}

TEST_F(ReflectionKeys, SecondAllocationKeepsExtentsClearsTheInvariantsButNotTheKeyTable) {
  ReflectionKeyCount = 100;
  EquivCapacity = 8000;
  Invar(1);
  EXPECT_EQ(ReflectionKeyTable.size(), 100);
  EXPECT_EQ(TripletTable.size(2), 300000);
  EXPECT_EQ(QuartetTable.size(1), 7);
  ReflectionKeyTable(7) = 3;
  EquivShift(8000) = 23;
  TripletStrengthRaw(1) = 1.5f;
  ReflectionKeyCount = 200;
  EquivCapacity = 9000;
  Invar(1);
  EXPECT_EQ(ReflectionKeyTable.size(), 100);
  EXPECT_EQ(EquivKey.size(), 8000);
  EXPECT_EQ(ReflectionKeyTable(7), 3);
  EXPECT_EQ(EquivShift(8000), 0);
  EXPECT_EQ(TripletStrengthRaw(1), 0.0f);
  // Some arrays released elsewhere: the release frees the rest without an error.
  EquivH.deallocate();
  TripletTable.deallocate();
  ::testing::internal::CaptureStdout();
  Invar(2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(ReflectionKeyTable.allocated());
  EXPECT_FALSE(QuartetTable.allocated());
}

TEST_F(ReflectionKeys, InvariantAllocationFailureWritesTheStatusLine) {
  ReflectionKeyCount = 10;
  EquivCapacity = 10;
  SimulateBlockAllocationFailure(3);  // the key table, then EquivKey, then EquivH fails
  const std::string out = OutputOfStop([] { Invar(1); });
  EXPECT_EQ(out.rfind(" InvarStuff Allocation error \n Errors            0           1           0", 0), 0u)
      << out;
  EXPECT_TRUE(QuartetTable.allocated());  // the others were still attempted
}

}  // namespace
}  // namespace ket
