#include "core/data/space_group_search/twin_tests.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "core/data/space_group_search/laue_tables.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket {
namespace {

using test::MergedReflection;

// Acentric Wilson-distributed intensities from a fixed seed: E^2 exponential with mean 1 for
// every class of 4/m, given on a half-sphere (l > 0) as the search reads data, without symmetry.
// Left out: h k 0 (centric) and the indices whose h, -k, -l partner is a 4/m equivalent of their
// own (h 0 l, 0 k l, h h l, h -h l), which cannot show twinning.
struct SyntheticData {
  std::vector<MergedReflection> list;
  std::vector<double> e2;  // E^2 of each 4/m class before any twinning
};

// Class of (h, k, l) under 4/m with Friedel's law: the rotation of (h, k) into h > 0, k >= 0, l > 0.
std::array<int, 3> ClassOf(int h, int k, int l) {
  if (l < 0) {
    h = -h;
    k = -k;
    l = -l;
  }
  while (!(h > 0 && k >= 0)) {
    const int t = h;
    h = -k;
    k = t;
  }
  return {h, k, l};
}

SyntheticData WilsonData(double twin_fraction) {
  std::mt19937 generator(20261217u);
  auto uniform = [&] { return (static_cast<double>(generator()) + 0.5) / 4294967296.0; };
  const double a = 24.0, c = 36.0, inv_d2_max = 1.0 / (1.1 * 1.1);
  auto inside = [&](int h, int k, int l) { return (h * h + k * k) / (a * a) + (l * l) / (c * c) <= inv_d2_max; };
  auto kept = [](int h, int k, int l) { return h != 0 && k != 0 && l > 0 && h != k && h != -k; };
  std::map<std::array<int, 3>, double> e2;
  SyntheticData data;
  for (int h = 1; h <= 24; ++h)
    for (int k = 0; k <= 24; ++k)
      for (int l = 1; l <= 36; ++l)
        if (kept(h, k, l) && inside(h, k, l)) {
          e2[{h, k, l}] = -std::log(uniform());
          data.e2.push_back(e2[{h, k, l}]);
        }
  for (int h = -24; h <= 24; ++h)
    for (int k = -24; k <= 24; ++k)
      for (int l = 1; l <= 36; ++l) {
        if (!kept(h, k, l) || !inside(h, k, l)) continue;
        // The twin partner (h, -k, -l) belongs to the class of (k, h, l).
        const double own = e2.at(ClassOf(h, k, l));
        const double partner = e2.at(ClassOf(h, -k, -l));
        const double i = (1.0 - twin_fraction) * own + twin_fraction * partner;
        data.list.push_back({h, k, l, static_cast<float>(std::sqrt(100.0 * i)), 1.0f});
      }
  return data;
}

class TwinTestsTest : public test::NormalisationDataTest {
 protected:
  void RunTwinSection(const std::vector<MergedReflection>& list) {
    CellRecord cell;
    const std::array<float, 6> values = {24, 24, 36, 90, 90, 90};
    for (int i = 1; i <= 6; ++i) cell(i) = values[static_cast<std::size_t>(i - 1)];
    test::SetUpGroup("p 4", cell);
    int status = 0;
    ClearSpeciesRecordTable();
    XenFilePath = std::string(KET_FILES_DIR) + "/Ket.xen";
    SpeciesCount = 2;
    SpeciesSymbols(1) = "C";
    SpeciesCellCount(1) = 160;
    SpeciesSymbols(2) = "O";
    SpeciesCellCount(2) = 40;
    SpeciesWavelength = 0.71073f;
    LoadSpeciesScatteringData(1, status);
    ASSERT_EQ(status, 0);
    CurrentDataSet = 1;
    LoadSpeciesRecord();
    LoadReflections(list);
    for (int i = 1; i <= 3; ++i) MaxIndex(i) = 0;
    for (const MergedReflection& r : list) {
      MaxIndex(1) = std::max(MaxIndex(1), std::abs(r.h));
      MaxIndex(2) = std::max(MaxIndex(2), std::abs(r.k));
      MaxIndex(3) = std::max(MaxIndex(3), std::abs(r.l));
    }
    SaveRunParameters();
    int task = 1;
    PrepareWorkingReflections(status, task);
    ASSERT_EQ(status, 0);
    SpaceGroupMode = 0;
    DetermineTwinning(1);
  }
};

TEST(TwinShellsTest, ShellCountFollowsTheReflectionCount) {
  const std::array<std::array<int, 2>, 6> cases = {{{2000, 10}, {2199, 10}, {3999, 19}, {4000, 20}, {500, 10}, {90000, 20}}};
  for (const auto& c : cases) EXPECT_EQ(TwinShellCount(c[0]), c[1]) << c[0];
}

TEST_F(TwinTestsTest, UntwinnedWilsonDataGiveTheAcentricValues) {
  const SyntheticData data = WilsonData(0.0);
  ASSERT_GT(data.e2.size(), 3000u);
  // The generator itself: <|E^2 - 1|> = 2/e and <|L|> = 1/2 for independent neighbours.
  double sum_e = 0.0, sum_l = 0.0;
  for (std::size_t i = 0; i < data.e2.size(); ++i) {
    sum_e += std::fabs(data.e2[i] - 1.0);
    if (i + 1 < data.e2.size()) sum_l += std::fabs((data.e2[i] - data.e2[i + 1]) / (data.e2[i] + data.e2[i + 1]));
  }
  EXPECT_NEAR(sum_e / static_cast<double>(data.e2.size()), 0.736, 0.03);
  EXPECT_NEAR(sum_l / static_cast<double>(data.e2.size() - 1), 0.5, 0.03);

  RunTwinSection(data.list);
  EXPECT_NEAR(WholeRangeSecondMoment, 2.0f, 0.12f);
  EXPECT_NEAR(ShellSecondMomentMean, 2.0f, 0.15f);
  ASSERT_EQ(TwinLawCount, 1);
  const TWIN_LAW_STATISTICS& s = TwinLawStatistics(1);
  EXPECT_GT(s.PairsFound, 1000);
  EXPECT_EQ(s.PairsConsidered, s.PairsFound - static_cast<int>(std::lround(0.05f * static_cast<float>(s.PairsFound))));
  EXPECT_NEAR(s.MeanH, 0.5f, 0.02f);
  EXPECT_NEAR(s.MeanH2, 1.0f / 3.0f, 0.02f);
  EXPECT_NEAR(s.TwinFraction, 0.0f, 0.03f);

  const std::string listing = Listing();
  EXPECT_NE(listing.find("  ***** Twin Symmetry Determination Section *****"), std::string::npos);
  EXPECT_NE(listing.find(" Expected Values:   Perfect Twinned =1.5   Untwinned =2.0"), std::string::npos);
  EXPECT_NE(listing.find(" Simulated Laue group        4/m m m       \n"), std::string::npos);
  EXPECT_NE(listing.find(" Twin operator              h, -k, -l     \n"), std::string::npos);
  EXPECT_NE(listing.find(" Possible True Laue Groups  4, 4/m"), std::string::npos);
  // The section ends with the group's blank line and the one after the last group.
  EXPECT_TRUE(listing.ends_with(" 4, 4/m" + std::string(18, ' ') + "\n\n\n"));
}

TEST_F(TwinTestsTest, PartialTwinIsEstimated) {
  RunTwinSection(WilsonData(0.3).list);
  // <I^2>/<I>^2 = 1 + alpha^2 + (1 - alpha)^2 for a twin of fraction alpha.
  EXPECT_NEAR(WholeRangeSecondMoment, 1.58f, 0.1f);
  EXPECT_NEAR(TwinLawStatistics(1).TwinFraction, 0.3f, 0.03f);
}

TEST_F(TwinTestsTest, EqualAmplitudesGiveOneAndEmptyShellsAreLeftOut) {
  CellRecord cell;
  const std::array<float, 6> values = {10, 10, 10, 90, 90, 90};
  for (int i = 1; i <= 6; ++i) cell(i) = values[static_cast<std::size_t>(i - 1)];
  SetCellFromRecord(cell);
  nreflDim = nrefl = 5;
  int one = 1;
  AllocRiflessi(one);
  for (int i = 1; i <= 5; ++i) {
    MillerIndices(1, i) = 6 - i;  // 5 0 0 ... 1 0 0: the sort reverses them
    Fobs(i) = 3.0f;
  }
  SaveRunParameters();
  ReflectionStore store;
  store.allocate(rint_store::kWidth, 5);
  TestPerfectTwinning(store);
  EXPECT_FLOAT_EQ(WholeRangeSecondMoment, 1.0f);
  EXPECT_FLOAT_EQ(ShellSecondMomentMean, 1.0f);
  EXPECT_EQ(store(rint_store::kH, 1), 1.0);
  // Ten shells for five reflections: five shells of one, each at its own spacing, the rest skipped.
  EXPECT_EQ(Listing(),
            " Perfect Merohedral Twinning Test\n"
            " Expected Values:   Perfect Twinned =1.5   Untwinned =2.0\n"
            "   Resol.   N.refl.     <I**2>/<I>**2\n"
            "  10.000         1           1.00000\n"
            "   5.000         1           1.00000\n"
            "   3.333         1           1.00000\n"
            "   2.500         1           1.00000\n"
            "   2.000         1           1.00000\n"
            " < <I**2>/<I>**2 > :   1.00000\n"
            "whole resol. range <I**2>/<I>**2 : 1.00000\n\n");
}

TEST_F(TwinTestsTest, OrthorhombicCellPrintsNothing) {
  std::vector<MergedReflection> list = WilsonData(0.0).list;
  list.resize(300);
  CellRecord cell;
  const std::array<float, 6> values = {12, 17, 30, 90, 90, 90};
  for (int i = 1; i <= 6; ++i) cell(i) = values[static_cast<std::size_t>(i - 1)];
  SetCellFromRecord(cell);
  SymmetryData.SpaceGroupSymbol = "p 2 2 2         ";
  int status = 0;
  SetupSpaceGroup(status);
  LoadReflections(list);
  int task = 1;
  PrepareWorkingReflections(status, task);
  SpaceGroupMode = 0;
  DetermineTwinning(1);
  EXPECT_EQ(CrystalSystemCode, 4);
  EXPECT_EQ(Listing(), "");
}

}  // namespace
}  // namespace ket
