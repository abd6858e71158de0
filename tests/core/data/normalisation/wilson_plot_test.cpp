#include "core/data/normalisation/wilson_plot.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/services/bridge.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/data/normalisation/e_statistics.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket {
namespace {

struct WilsonReference {
  int points = 0;
  int ties = 0;
  float scale = 0, b = 0, mean_abs_e2_minus_1 = 0, mean_abs_e = 0;
  std::vector<float> mean_rho, debye;
  std::vector<int> count;
};

// Written by tests/data/make_norm_wilson_reference.py (numpy, cctbx) from the same merged
// amplitudes.
std::map<std::string, WilsonReference> References() {
  std::ifstream in(std::string(KET_TEST_DATA) + "/norm_wilson_reference.txt");
  std::map<std::string, WilsonReference> refs;
  std::string line, key, name;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    s >> key;
    if (key == "set") {
      s >> name;
      continue;
    }
    WilsonReference& r = refs[name];
    if (key == "points") s >> r.points;
    if (key == "ties") s >> r.ties;
    if (key == "scale") s >> r.scale;
    if (key == "bfactor") s >> r.b;
    if (key == "mean_abs_e2_minus_1") s >> r.mean_abs_e2_minus_1;
    if (key == "mean_abs_e") s >> r.mean_abs_e;
    if (key == "point") {
      int i = 0, c = 0;
      float x = 0, y = 0;
      s >> i >> x >> y >> c;
      r.mean_rho.push_back(x);
      r.debye.push_back(y);
      r.count.push_back(c);
    }
  }
  return refs;
}

class WilsonPlotTest : public test::NormalisationDataTest {};

// Shells, points, fit, scale, B and the E statistics of three real data sets against an
// independent numpy evaluation over the same merged amplitudes.
TEST_F(WilsonPlotTest, RealDataAgreeWithTheIndependentReference) {
  const auto refs = References();
  ASSERT_EQ(refs.size(), 3u);
  for (const auto& [name, ref] : refs) {
    SCOPED_TRACE(name);
    LoadDataSet("norm_" + name + ".hkl");
    int quiet = 0, status = 0;
    ComputeWilsonPlot(quiet, status);
    ASSERT_EQ(status, 0);
    const WILSON_PLOT_DATA& p = WilsonPlotData;
    ASSERT_EQ(p.PointCount, ref.points);
    // Reflections lying exactly on a shell boundary (a cubic cell) go to the side that the
    // rounding of single precision gives: shells and fit are then compared loosely.
    const bool exact = ref.ties == 0;
    for (int i = 1; exact && i <= ref.points; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(p.Count(i), ref.count[static_cast<std::size_t>(i - 1)]);
      EXPECT_NEAR(p.MeanRho(i), ref.mean_rho[static_cast<std::size_t>(i - 1)], 2e-5f);
      EXPECT_NEAR(p.Debye(i), ref.debye[static_cast<std::size_t>(i - 1)], 2e-4f);
    }
    EXPECT_NEAR(OverallScale / ref.scale, 1.0f, exact ? 2e-3f : 0.03f);
    EXPECT_NEAR(OverallB, ref.b, exact ? 0.01f : 0.05f);
    EXPECT_NEAR(EDistributionStats.Averages(7), ref.mean_abs_e2_minus_1, exact ? 1e-3f : 0.01f);
    EXPECT_NEAR(EDistributionStats.Averages(1), ref.mean_abs_e, exact ? 1e-3f : 0.01f);
    EXPECT_NEAR(EDistributionStats.Averages(2), 1.0f, 1e-4f);
    // The working list comes back from the stored list in order of decreasing E.
    for (int i = 2; i <= nrefl; ++i) ASSERT_GE(Eobs(i - 1), Eobs(i)) << i;
    EXPECT_EQ(nrefl, static_cast<int>(reflections_.size()));
  }
  EXPECT_NE(Listing().find("***   Final statistics section   ***"), std::string::npos);
}

}  // namespace
}  // namespace ket

namespace ket {
namespace {

class WilsonPlotCasesTest : public test::NormalisationDataTest {
 protected:
  int Run() {
    int quiet = 0, status = 0;
    ComputeWilsonPlot(quiet, status);
    return status;
  }
};

// The shell counts of the rule 8 log10(0.05 N + 0.5): 5 for 100 or fewer, 13 for 1000.
TEST_F(WilsonPlotCasesTest, ShellCountFollowsTheNumberOfReflections) {
  LoadDataSet("norm_sucrose.hkl");
  std::vector<test::MergedReflection> list(reflections_.begin(), reflections_.begin() + 1000);
  LoadReflections(list);
  PrintLevel = 1;
  ASSERT_EQ(Run(), 0);
  EXPECT_NE(Listing().find(" number of points on wilson plot = 13"), std::string::npos);
}

// A shell without reflections is removed, with the box in the listing; the plot has one point
// fewer and the fit goes on.
TEST_F(WilsonPlotCasesTest, EmptyShellIsRemoved) {
  LoadDataSet("norm_sucrose.hkl");
  ASSERT_EQ(Run(), 0);
  const int points = WilsonPlotData.PointCount;
  const float rho_max = RhoMax;
  std::vector<test::MergedReflection> kept;
  for (const auto& r : reflections_) {
    const float rho = ReflectionRho(r.h, r.k, r.l);
    if (rho < 0.36f * rho_max || rho >= 0.52f * rho_max) kept.push_back(r);  // more than a shell width
  }
  LoadReflections(kept);
  ASSERT_EQ(Run(), 0);
  // 15 shells of width RhoMax / 15 for this count: [6/15, 7/15) lies inside the gap.
  const int shells = static_cast<int>(8.0f * std::log10(0.05f * static_cast<float>(kept.size()) + 0.5f));
  ASSERT_EQ(shells, 15);
  EXPECT_EQ(WilsonPlotData.PointCount, shells - 1);
  EXPECT_EQ(points, 16);
  EXPECT_NE(Listing().find("** Some problems in Wilson-plot procedure:  **"), std::string::npos);
}

// A B given by the user: no fit, the message, and K = 1 / <E^2>; a fitted B below 0 becomes
// 0.001 with K = 1 and the warning.
TEST_F(WilsonPlotCasesTest, UserAndNegativeTemperatureFactors) {
  LoadDataSet("norm_sucrose.hkl");
  UserOverallB = 2.0f;
  UserOverallBFlag = 0;
  ASSERT_EQ(Run(), 0);
  EXPECT_FLOAT_EQ(OverallB, 2.0f);
  EXPECT_NE(Listing().find(" *** Overall Thermal Factor set to  2.00 by the user ***"), std::string::npos);
  EXPECT_GT(OverallScale, 0.0f);
  EXPECT_NEAR(EDistributionStats.Averages(2), 1.0f, 1e-4f);

  UserOverallB = 0.0f;
  UserOverallBFlag = -1;
  for (auto& r : reflections_) r.f *= std::exp(3.0f * ReflectionRho(r.h, r.k, r.l));
  LoadReflections(reflections_);
  ASSERT_EQ(Run(), 0);
  EXPECT_FLOAT_EQ(OverallB, 0.001f);
  EXPECT_FLOAT_EQ(OverallScale, 1.0f);
  EXPECT_NE(Listing().find(" *** Warning *** Negative overall Thermal Factor  set to 0.001 ***"), std::string::npos);
  EXPECT_LT(NegativeOverallB, 0.0f);
}

// An amplitude whose square overflows, or that is no number, makes no E: the plot refuses the data
// and names the reflection, however the sums came out.
TEST_F(WilsonPlotCasesTest, NonFiniteAmplitudesAreRefusedByName) {
  LoadDataSet("norm_sucrose.hkl");
  for (const float bad : {3e38f, std::nanf("")}) {
    SCOPED_TRACE(bad);
    std::vector<test::MergedReflection> list = reflections_;
    list[40].f = bad;
    LoadReflections(list);
    EXPECT_EQ(Run(), -1);
    const std::string listing = Listing();
    const test::MergedReflection& r = list[40];
    EXPECT_NE(listing.find(" The normalised intensity of reflection" + EditI(r.h, 5) + EditI(r.k, 5) + EditI(r.l, 5)),
              std::string::npos)
        << listing;
    EXPECT_EQ(MessageText, "Wilson-plot procedure in error. Check reflections");
  }
}

}  // namespace
}  // namespace ket
