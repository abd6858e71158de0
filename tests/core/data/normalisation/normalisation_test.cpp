#include "core/data/normalisation/normalisation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/data/normalisation/wilson_plot.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket {
namespace {

class NormalisationTest : public test::NormalisationDataTest {
 protected:
  void Normalise() {
    int quiet = 0, status = 0;
    ComputeWilsonPlot(quiet, status);
    ASSERT_EQ(status, 0);
  }
};

// Lists of the largest and smallest E: the default length prints ten of each with the "printed"
// notes and the line of dots; "list" alone prints all to phase.
TEST_F(NormalisationTest, ListsOfExtremeE) {
  LoadDataSet("norm_sucrose.hkl");
  ListLength = 10;
  Normalise();
  std::string text = Listing();
  EXPECT_NE(text.find("    400  largest E-values > "), std::string::npos);
  EXPECT_NE(text.find(" to phase. (   10 printed )"), std::string::npos);
  EXPECT_NE(text.find("   .  .  .  .  .  .  .  .  ."), std::string::npos);
  EXPECT_NE(text.find("  smallest E-values for psi0 and negative quartets (  10 printed )"), std::string::npos);
  EXPECT_EQ(ListLength, 10);

  // Every count within its limit, the list in decreasing E.
  EXPECT_LE(nstr, 4000);
  EXPECT_LE(WeakReflectionCount, 1000);
  for (int i = 2; i <= nrefl; ++i) ASSERT_GE(Eobs(i - 1), Eobs(i));
}

TEST_F(NormalisationTest, ListLengthAllAndClippingOfLargeE) {
  LoadDataSet("norm_sucrose.hkl");
  nstr = 300;
  SaveRunParameters();
  ListLength = -1;
  ECutoffFlag = 1;
  ECutoff = 2.5f;
  Normalise();
  const std::string text = Listing();
  EXPECT_NE(text.find("  +++ WARNING - Eobs (too high) modified value +++ "), std::string::npos);
  EXPECT_LE(Eobs(1), 2.5f);
  EXPECT_EQ(ListLength, nstr);
  EXPECT_EQ(text.find("to phase. ("), std::string::npos);
  // All the weak ones fit into the 300 listed: no "printed" note either.
  EXPECT_NE(text.find("  smallest E-values for psi0 and negative quartets\n"), std::string::npos);
}

// With sigmas in use every F/sigma(F) level keeps more than 69 % of the strong data here, or a
// level drops below: the sigma level becomes 10 t of the first level below 69 %, or 50.
TEST_F(NormalisationTest, SigmaLevelFromTheFSigmaTable) {
  LoadDataSet("norm_sucrose.hkl");
  SigmaLevel = 1;
  Normalise();
  EXPECT_EQ(SigmaLevel, 50);  // over 99 % of the merged amplitudes lie above 5 sigma
  EXPECT_GT(StrongFThreshold, 0.0f);
}

// Five reflections: fewer F values than rows of the F-limit table, and fewer than ten progress
// ticks; the ranks stop at the last value instead of reading past the list.
TEST_F(NormalisationTest, FewerReflectionsThanTableRows) {
  LoadDataSet("norm_cssncl3.hkl");
  std::vector<test::MergedReflection> five(reflections_.begin(), reflections_.begin() + 5);
  LoadReflections(five);
  SigmaLevel = 0;
  int mode = 0;
  for (int i = 1; i <= 5; ++i) Eobs(i) = 1.0f;
  EnsureWorkingVectors();
  int status = 0, task = 1;
  PrepareWorkingReflections(status, task);
  for (int i = 1; i <= 5; ++i) Eobs(i) = 1.0f;
  NativeFlag = 0;
  ComputeEValues(mode);
  EXPECT_NE(Listing().find("of  F's > limit"), std::string::npos);
}

}  // namespace
}  // namespace ket
