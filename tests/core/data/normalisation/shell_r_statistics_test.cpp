#include "core/data/normalisation/shell_r_statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/blocks/shell_vectors.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class ShellRStatisticsTest : public ::testing::Test {
 protected:
  // n reflections with Fo = i, Fc = 2 i (10 i for the last ten when spoiled), s^2 rising with i.
  void SetUp() override {
    nreflDim = n_;
    int one = 1;
    AllocRiflessi(one);
    for (int i = 1; i <= n_; ++i) {
      Fobs(i) = static_cast<float>(i);
      CalcAmplitude(i) = 2.0f * static_cast<float>(i);
      SigmaFobs(i) = 1.0f;
      Weight(i) = 1.0f;
      ReflectionS2(i) = 0.001f * static_cast<float>(i);
    }
    HighResolutionLimit = 0.5f / std::sqrt(0.1f);
    KnownPhasesMode = 0;
  }
  int n_ = 100;
};

TEST_F(ShellRStatisticsTest, RatiosInFiveShellsOfEqualCount) {
  FcFoRatioPerShell(n_);
  const SHELL_RATIO_TABLE& t = ShellRatioTable;
  EXPECT_EQ(t.ShellsUsed, 5);
  for (int s = 1; s <= 5; ++s) {
    EXPECT_FLOAT_EQ(t.ShellReflections(s), 20.0f);
    EXPECT_NEAR(t.ShellRatio(s), 200.0f, 1e-3f);
    EXPECT_NEAR(t.ShellLow(s), 0.001f * static_cast<float>(20 * s - 19), 1e-6f);
    EXPECT_NEAR(t.ShellHigh(s), 0.001f * static_cast<float>(20 * s), 1e-6f);
  }
  EXPECT_FLOAT_EQ(t.ShellReflections(6), 100.0f);
  EXPECT_FALSE(ShellScale.allocated());
}

TEST_F(ShellRStatisticsTest, MergedGroupsInFiveRangesByD) {
  // 12 groups: ranges of 2, 2, 2, 2 and 4 groups, range 1 the smallest d; R = 100 sum D / sum S.
  std::vector<float> d, s, dev;
  for (int j = 12; j >= 1; --j) {
    d.push_back(0.5f * static_cast<float>(j));
    s.push_back(100.0f);
    dev.push_back(static_cast<float>(j));
  }
  int g = 12;
  SHELL_RATIO_TABLE table;
  MergeRPerShell(g, d, s, dev, table);
  EXPECT_EQ(table.ShellsUsed, 5);
  const float counts[6] = {2, 2, 2, 2, 4, 12};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(table.ShellReflections(k), counts[k - 1]) << k;
  EXPECT_FLOAT_EQ(table.ShellLow(1), 0.5f);
  EXPECT_FLOAT_EQ(table.ShellHigh(1), 1.0f);
  EXPECT_FLOAT_EQ(table.ShellRatio(1), 1.5f);   // (1 + 2) / 200
  EXPECT_FLOAT_EQ(table.ShellHigh(5), 6.0f);
  EXPECT_FLOAT_EQ(table.ShellRatio(5), 10.5f);  // (9 + 10 + 11 + 12) / 400
  EXPECT_FLOAT_EQ(table.ShellRatio(6), 6.5f);   // 78 / 1200
}

TEST_F(ShellRStatisticsTest, ReportOfAgreementByAmplitudeSignalAndResolution) {
  for (int i = 91; i <= 100; ++i) CalcAmplitude(i) = 0.0f;
  std::string text;
  {
    test::ListingCapture listing;
    StatErre_perShell(n_);
    text = listing.Text();
  }
  EXPECT_NE(text.find("      ---  STATISTICHE  su  Rf %  ---"), std::string::npos);
  EXPECT_NE(text.find(" --- Rf % - Distribuzione in f.ne di Fobs ---"), std::string::npos);
  EXPECT_NE(text.find(" --- Rf % - Distribuzione in f.ne di Risoluzione ---"), std::string::npos);
  // The strongest reflection (Fo = 100, rank 1 of 100 at the 1 % cut) alone above the cut, with
  // Fc' = 0: R = 100 %.
  EXPECT_NE(text.find("  inf.  to   100.000   100.000   100.000         1         1"), std::string::npos) << text;
  // Without calculated amplitudes for known phases there is nothing to compare.
  CalcAmplitude.fill(0.0f);
  KnownPhasesMode = 1;
  test::ListingCapture second;
  StatErre_perShell(n_);
  EXPECT_EQ(second.Text(), " Subroutine StatErre_perShell:      *** Fcalc not available! ***\n");
}

}  // namespace
}  // namespace ket
