#include "core/data/normalisation/shell_statistics.hpp"

#include <gtest/gtest.h>

#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/reflections/unobserved.hpp"
#include "core/data/normalisation/working_set.hpp"

namespace ket {
namespace {

TEST(ShellStatistics, ShellsMeansAndTheCountsOfModesOneAndTwo) {
  SetShellLimits();
  EXPECT_EQ(ShellOfSpacing(10.0f), 2);  // the limit must lie below d
  EXPECT_EQ(ShellOfSpacing(10.01f), 1);
  EXPECT_EQ(ShellOfSpacing(0.001f), 0);

  int status = 0;
  OpenReflectionWorkFile(status);
  SetWorkRecordWords(8);
  BeginWorkFile();
  // d = 5.5 (shell 4) twice, one with sigma(I) 0; d = 3.5 (shell 6); one generated entry.
  const float rho[4] = {1.0f / (4.0f * 5.5f * 5.5f), 1.0f / (4.0f * 5.5f * 5.5f), 1.0f / (4.0f * 3.5f * 3.5f),
                        1.0f / (4.0f * 3.5f * 3.5f)};
  const float f[4] = {10.0f, 2.0f, 8.0f, 0.0f};
  for (int j = 0; j < 4; ++j) {
    const int e = NextWorkEntry();
    SetWorkWordReal(e, 3, rho[j]);
    SetWorkWordReal(e, 4, f[j]);
    SetWorkWordReal(e, 5, j == 3 ? -1.0f : 1.0f);
    SetWorkWordReal(e, 7, f[j] * f[j]);
    SetWorkWordReal(e, 8, j == 1 ? 0.0f : 2.0f);
  }
  FinishWorkFile();
  nrefl = 4;
  ExtendedReflectionCount = 1;
  ShellCountTable = FixedArray<int, 4, 25>();
  ShellCountTable(2, 6) = 1;
  ShellCountTable(3, 6) = 1;
  ShellCountTable(4, 6) = 1;

  ReflectionShellStatistics(1, 3.0f, 3.0f);
  EXPECT_EQ(nrefl, 3);
  EXPECT_EQ(ExtendedReflectionCount, 0);
  EXPECT_EQ(ShellCountTable(1, 4), 2);
  EXPECT_FLOAT_EQ(ShellStatistics.MeanF(4), 6.0f);
  EXPECT_FLOAT_EQ(ShellStatistics.PercentAbove4Sigma(4), 50.0f);
  EXPECT_FLOAT_EQ(ShellStatistics.MeanF(5), -99.99f);
  EXPECT_FLOAT_EQ(ShellStatistics.MeanIOverSigma, -1.0f);
  EXPECT_EQ(ShellStatistics.Expected(6), 2);  // observed and generated
  EXPECT_EQ(ShellStatistics.Completeness(6), 50);

  ReflectionShellStatistics(2, 3.0f, 3.0f);
  EXPECT_EQ(nrefl, 4);
  EXPECT_EQ(ExtendedReflectionCount, 1);
  EXPECT_EQ(ShellStatistics.Expected(6), 2);  // observed and missing
  EXPECT_EQ(ShellStatistics.ShellCount, 6);  // 1 + the five limits above 3 A
  CloseReflectionWorkFile();
  nrefl = 0;
  ExtendedReflectionCount = 0;
}

}  // namespace
}  // namespace ket
