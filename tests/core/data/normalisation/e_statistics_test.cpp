#include "core/data/normalisation/e_statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/blocks/shell_vectors.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket {
namespace {

class EStatisticsTest : public test::NormalisationDataTest {
 protected:
  // n entries with s^2 spread over 0.01 .. 0.5 and E values that drift with resolution.
  static void ShellInput(int n) {
    shell_vectors::NreflDim = n;
    nreflDim = n;
    QCopyA.allocate(n);
    QCopyB.allocate(n);
    for (int i = 1; i <= n; ++i) {
      QCopyA(i) = 0.01f + 0.49f * static_cast<float>(i) / static_cast<float>(n);
      QCopyB(i) = 0.5f + QCopyA(i) * static_cast<float>(i % 7);
    }
  }
};

TEST_F(EStatisticsTest, ShellCountsFollowTheSizeClass) {
  struct Case {
    int n, size_class, shells;
  };
  for (const Case& c : {Case{1000, 2, 20}, Case{50000, 2, 100}, Case{3000, 3, 20}, Case{12, 2, 12}}) {
    SCOPED_TRACE(c.n);
    StructureType = c.size_class;
    ShellInput(c.n);
    int mode = 1;
    EStatisticsPerShell(mode);
    EXPECT_EQ(NShell, c.shells);
  }
}

// After the renormalisation every shell of equal count has an unweighted <E^2> of 1; a shell whose
// E are all 0 keeps them (no division by a zero mean).
TEST_F(EStatisticsTest, EveryShellEndsWithMeanOne) {
  StructureType = 2;
  ShellInput(1000);
  for (int i = 951; i <= 1000; ++i) QCopyB(i) = 0.0f;  // the 50 highest-resolution entries: shell 1
  int mode = 1;
  EStatisticsPerShell(mode);
  ASSERT_EQ(NShell, 20);
  // Shells run from the smallest d: entry i has d decreasing with i.
  for (int k = 1; k <= 20; ++k) {
    float sum = 0.0f;
    for (int i = 1001 - 50 * k; i <= 1050 - 50 * k; ++i) sum += QCopyB(i) * QCopyB(i);
    EXPECT_NEAR(sum / 50.0f, k == 1 ? 0.0f : 1.0f, 1e-4f) << k;
  }
  for (int i = 951; i <= 1000; ++i) EXPECT_FALSE(std::isnan(QCopyB(i)));
}

// The low-angle windows, and E inside the limit (too weak, as with disordered solvent) raised
// towards <E^2> = 1 while those beyond it stay.
TEST_F(EStatisticsTest, LowAngleCorrectionInsideTheLimitOnly) {
  SetCellFromRecord(CellRecord{41.0f, 41.0f, 41.0f, 90.0f, 90.0f, 90.0f});
  std::vector<test::MergedReflection> list;
  for (int h = 1; h <= 30; ++h) list.push_back({h, 0, 0, 1.0f, 0.1f});
  LoadReflections(list);
  int status = 0, task = 1;
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.OperatorCount = 1;
  PrepareWorkingReflections(status, task);
  ASSERT_EQ(status, 0);
  LowAngleLimit = 5.0f;  // L = 0.01: h <= 8 inside
  for (int i = 1; i <= nrefl; ++i) Eobs(i) = i <= 8 ? 0.5f : 1.0f;
  int flag = 0, level = 0;
  LowResolutionEStatistics(LowAngleShellTable, flag, level, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(WilsonPlotData.PointCount, 9);
  EXPECT_FLOAT_EQ(LowAngleShellTable.DFrom(1), 999.0f);
  EXPECT_NEAR(LowAngleShellTable.DTo(9), 5.0f, 1e-4f);
  CorrectBassoTeta(level);
  float sum = 0.0f, weight = 0.0f;
  for (int i = 1; i <= nrefl; ++i) {
    if (i > 8) {
      EXPECT_EQ(Eobs(i), 1.0f);
      continue;
    }
    EXPECT_GT(Eobs(i), 0.5f);
    sum += Eobs(i) * Eobs(i);
    weight += 1.0f;
  }
  EXPECT_LT(std::abs(sum / weight - 1.0f), 0.75f);  // started at 0.25
  // Nothing inside the limit: status -1, E untouched.
  LowAngleLimit = 100.0f;
  LowResolutionEStatistics(LowAngleShellTable, flag, level, status);
  EXPECT_EQ(status, -1);
}

// E values that only broken data give (NaN, infinite, 1e20) stay inside the tables: a huge |E|
// counts in the last class of the E distribution and in no class of n(z), a NaN in neither.
TEST_F(EStatisticsTest, DistributionTablesHoldAnyE) {
  SetCellFromRecord(CellRecord{10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  std::vector<test::MergedReflection> list;
  for (int h = 1; h <= 6; ++h) list.push_back({h, 0, 0, 1.0f, 0.1f});
  LoadReflections(list);
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.OperatorCount = 1;
  int status = 0, task = 1;
  PrepareWorkingReflections(status, task);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(nrefl, 6);
  RhoMax = ReflectionS2(6);
  const float e[6] = {0.05f, 1.0f, 1e20f, std::nanf(""), INFINITY, 3.0f};
  for (int i = 1; i <= 6; ++i) Eobs(i) = e[i - 1];
  int mode = 0;
  EDistributionStatistics(mode);
  const E_DISTRIBUTION_STATS& st = EDistributionStats;
  // |E| >= 2.5: 1e20, infinity and 3.
  EXPECT_EQ(st.EHistogram(25), 3);
  // |E| >= 0.1: all but 0.05 and the NaN.
  EXPECT_EQ(st.EHistogram(1), 4);
  float counted = 0.0f;
  for (int j = 1; j <= 25; ++j) counted += st.ZHistogram(j);
  EXPECT_EQ(counted, 3.0f * static_cast<float>(Multiplicity(1)));  // 0.05, 1 and the NaN's first class
}

}  // namespace
}  // namespace ket
