#include "core/data/normalisation/working_set.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/services/bridge.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket {
namespace {

class WorkingSetTest : public test::NormalisationDataTest {
 protected:
  void SetUp() override {
    NormalisationDataTest::SetUp();
    test::SetUpGroup("p 21 21 21", CellRecord{10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f});
    StrongFThreshold = 1.0e9f;
    PhasingReflectionLimit = 0;
    LowResolutionMode = 0;
    ExpandToP1 = 0;
    ExtendedReflectionCount = 0;
  }
  // n stored reflections (h = position) with decreasing E, F = 10 E, class 0.
  static void Stored(int n, float e_first, float e_step) {
    std::vector<test::MergedReflection> list;
    for (int i = 1; i <= n; ++i) list.push_back({i, 1, 1, 10.0f, 1.0f});
    LoadReflections(list);
    for (int i = 1; i <= n; ++i) {
      StoredE(i) = e_first - e_step * static_cast<float>(i - 1);
      StoredF(i) = 10.0f * StoredE(i);
    }
  }
  static int Run(int task) {
    int status = 0;
    PrepareWorkingReflections(status, task);
    return status;
  }
};

// Weak reflections behind the strong ones in reverse order; a changed count does not outlive
// the next call.
TEST_F(WorkingSetTest, PhasingOrderPutsStrongFirstAndWeakReversed) {
  Stored(6, 0.7f, 0.1f);  // all below 0.8
  ASSERT_EQ(Run(3), 0);
  EXPECT_EQ(StrongHeadCount, 0);
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(MillerIndices(1, p), 7 - p) << p;

  Stored(6, 1.5f, 0.2f);  // 1.5, 1.3, 1.1, 0.9, 0.7, 0.5
  OverallScale = 4.0f;
  SaveRunParameters();
  ASSERT_EQ(Run(3), 0);
  EXPECT_EQ(StrongHeadCount, 4);
  EXPECT_EQ(StrongECount, 4);
  const int order[] = {1, 2, 3, 4, 6, 5};
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(MillerIndices(1, p), order[p - 1]) << p;
  EXPECT_FLOAT_EQ(Fobs(1), 2.0f * 15.0f);  // on the absolute scale

  // Derivative data: every reflection strong, stored order kept, 70 % of n at the head.
  DataKind = 2;
  SaveRunParameters();
  ASSERT_EQ(Run(3), 0);
  EXPECT_EQ(StrongHeadCount, 4);  // 6 x 0.7f truncated
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(MillerIndices(1, p), p);
}

TEST_F(WorkingSetTest, FullCopiesScalesAndSelections) {
  Stored(10, 2.0f, 0.1f);
  OverallScale = 9.0f;
  StoredClass(2) = 1;
  StoredClass(3) = -1;
  StoredClass(4) = 2;
  SaveRunParameters();
  ASSERT_EQ(Run(1), 0);
  EXPECT_FLOAT_EQ(Fobs(1), 20.0f);  // task 1 never scales
  EXPECT_EQ(Multiplicity(1), 4);
  EXPECT_FLOAT_EQ(Epsilon(1), 1.0f);
  ASSERT_EQ(Run(4), 0);
  EXPECT_FLOAT_EQ(Fobs(1), 60.0f);
  EXPECT_EQ(StrongHeadCount, 10);
  ASSERT_EQ(Run(6), 0);
  EXPECT_EQ(StrongHeadCount, 7);
  const std::pair<int, int> selections[] = {{10, 7}, {11, 10}, {12, 9}, {13, 9}, {14, 1}};
  for (const auto& [task, count] : selections) {
    ASSERT_EQ(Run(task), 0);
    EXPECT_EQ(SelectedReflectionCount, count) << task;
    EXPECT_EQ(nrefl, 10) << task;
  }
  ASSERT_EQ(Run(14), 0);
  EXPECT_EQ(MillerIndices(1, 1), 2);
  // A code that names no task only restores the run parameters.
  nrefl = 3;
  ASSERT_EQ(Run(7), 0);
  EXPECT_EQ(nrefl, 10);
  EXPECT_EQ(RhoMax, 0.0f);
  EXPECT_EQ(StrongECount, 0);
}

TEST_F(WorkingSetTest, NoReflectionsLoadedIsAnError) {
  Stored(3, 1.0f, 0.1f);
  LoadedDataStatus(data_flag::kReflections) = 0;
  EXPECT_EQ(Run(1), -1);
  EXPECT_EQ(MessageText, "No reflections supplied !!!");
  EXPECT_EQ(LoadedDataStatus(data_flag::kReflections), 0);
}

}  // namespace
}  // namespace ket
