#include "core/data/normalisation/pseudo_translation_stats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/blocks/pseudo_translation.hpp"
#include "core/data/normalisation/cell_content_input.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket {
namespace {

class PseudoTranslationTest : public test::NormalisationDataTest {
 protected:
  void SetUp() override {
    NormalisationDataTest::SetUp();
    test::SetUpGroup("p 1", CellRecord{10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f});
  }
  // A working list of the given indices with E^2 in Eobs, every reflection selected.
  static void WorkingList(const std::vector<std::array<int, 3>>& indices, const std::vector<float>& e2) {
    std::vector<test::MergedReflection> list;
    for (const auto& h : indices) list.push_back({h[0], h[1], h[2], 1.0f, 0.1f});
    LoadReflections(list);
    int status = 0, task = 1;
    PrepareWorkingReflections(status, task);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= nrefl; ++i) {
      Eobs(i) = e2[static_cast<std::size_t>(i - 1)];
      EquivalentCode(i) = 1;
    }
  }
};

TEST(PseudoTranslationText, ConditionTextsOfTheCatalogue) {
  int one = 1;
  AllocPseudoStuff(one);
  const std::pair<int, const char*> cases[] = {
      {5, " h+k+l = 2n"},  {41, " 3h+3k+l = 4n"},        {59, " 4k+3l =12n"},
      {62, " 3k+4l =12n"}, {68, " h = 2n &   k+l = 2n"}, {72, " h = 2n &   k = 2n &   l = 2n"},
  };
  for (const auto& [number, text] : cases) {
    const std::string got = ClassConditionText(number);
    ASSERT_EQ(got.size(), 36u);
    EXPECT_EQ(got, std::string(36 - std::string(text).size(), ' ') + text) << number;
  }
  int release = 2;
  AllocPseudoStuff(release);
}

TEST(PseudoTranslationText, CommonMultiplesAndDivisors) {
  const int lcm_cases[][4] = {{2, 3, 1, 6}, {4, 6, 1, 12}, {2, 4, 8, 8}, {1, 1, 1, 1}, {6, 10, 15, 30}};
  for (const auto& c : lcm_cases) {
    int result = 0;
    LeastCommonMultiple(c[0], c[1], c[2], result);
    EXPECT_EQ(result, c[3]) << c[0] << " " << c[1] << " " << c[2];
  }
  const int divisor_cases[][5] = {{2, 4, 6, 2, 0}, {2, 4, 6, 1, 0}, {3, 6, 0, 2, 1}, {1, 2, 3, 1, 1}, {4, 8, 12, 2, 0}};
  for (const auto& c : divisor_cases) {
    int flag = -1;
    CommonDivisorTest(c[0], c[1], c[2], c[3], flag);
    EXPECT_EQ(flag, c[4]) << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
  }
}

// |h| of 2, 4 and 6 with equal weights: period 2 (4 and 6 fail with S/T = 2/3). |h| of 4
// (weight 1) and 8 (weight 9): 4 fits best and 8, a multiple with S/T = 0.1, becomes the period.
TEST_F(PseudoTranslationTest, AxisPeriodsFromTheStrongReflections) {
  int examined = 0;
  std::vector<FixedArray<int, 4>> detected;
  WorkingList({{2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {1, 0, 0}}, {4.0f, 4.0f, 4.0f, 0.25f});
  DetectPseudoTranslation(1, 1.0f, examined, detected);
  EXPECT_EQ(examined, 4);
  ASSERT_EQ(detected.size(), 1u);
  EXPECT_EQ(std::vector<int>(detected[0].begin(), detected[0].end()), std::vector<int>({1, 0, 0, 2}));

  WorkingList({{4, 0, 0}, {8, 0, 0}}, {1.0f, 9.0f});
  DetectPseudoTranslation(1, 1.0f, examined, detected);
  ASSERT_EQ(detected.size(), 1u);
  EXPECT_EQ(std::vector<int>(detected[0].begin(), detected[0].end()), std::vector<int>({1, 0, 0, 8}));

  // Nothing strong, nothing found.
  WorkingList({{4, 0, 0}, {8, 0, 0}}, {0.1f, 0.2f});
  DetectPseudoTranslation(1, 1.0f, examined, detected);
  EXPECT_TRUE(detected.empty());
}

// Twenty atoms in ten pairs related by a/2, slightly displaced: reflections with h odd are weak,
// and the class h = 2n is the first one listed, with a fraction near 1.
TEST_F(PseudoTranslationTest, HalfCellTranslationIsFoundAndListed) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<std::array<float, 3>> atoms;
  for (int a = 0; a < 10; ++a) {
    const std::array<float, 3> x{unit(random), unit(random), unit(random)};
    atoms.push_back(x);
    atoms.push_back({x[0] + 0.5f + 0.01f * (unit(random) - 0.5f), x[1] + 0.01f * (unit(random) - 0.5f), x[2]});
  }
  std::vector<std::array<int, 3>> indices;
  std::vector<float> e2;
  for (int h = 0; h <= 8; ++h) {
    for (int k = -8; k <= 8; ++k) {
      for (int l = -8; l <= 8; ++l) {
        if (h == 0 && (k < 0 || (k == 0 && l <= 0))) continue;
        float re = 0.0f, im = 0.0f;
        for (const auto& x : atoms) {
          const float phase = 6.2831853f * (h * x[0] + k * x[1] + l * x[2]);
          re += std::cos(phase);
          im += std::sin(phase);
        }
        indices.push_back({h, k, l});
        e2.push_back((re * re + im * im) / 20.0f);
      }
    }
  }
  WorkingList(indices, e2);
  SigmaRatio = 1.0f / std::sqrt(20.0f);
  StrongEThreshold = 1.2f;
  WilsonPlotData.PointCount = 10;
  LaueTypeCode = 1;
  PseudoTranslationSetting = -1;
  float slope = 0, intercept = 0, spare = 0, q = 0, p = 0;
  int selected = 0;
  PseudoTranslationStatistics(slope, intercept, spare, q, p, selected);
  EXPECT_EQ(PseudoTranslationFound, 1);
  EXPECT_EQ(selected, 2);
  ASSERT_GE(PseudoTranslationClassList.Count, 1);
  EXPECT_EQ(PseudoTranslationClassList.Classes(1), 2);
  EXPECT_GT(PseudoTranslationFraction, 0.9f);
  EXPECT_NEAR(q + p, 20.0f, 1e-3f);
  const std::string listing = Listing();
  EXPECT_NE(listing.find("***   PSEUDO-TRANSLATION SECTION  ***"), std::string::npos);
  EXPECT_NE(listing.find("*** pseudotranslational symmetry will be neglected in subsequent steps ***"),
            std::string::npos);
  EXPECT_NE(listing.find(" h = 2n"), std::string::npos);

  // With the symmetry taken as prior information the E^2 are renormalised into QCopyA.
  PseudoTranslationSetting = 0;
  PseudoTranslationStatistics(slope, intercept, spare, q, p, selected);
  EXPECT_EQ(PseudoTranslationDataFlag, 1);
  float sum = 0.0f;
  for (int i = 1; i <= nrefl; ++i) sum += QCopyA(i);
  EXPECT_NEAR(sum / static_cast<float>(nrefl), 1.0f, 1e-3f);
  const std::string prior = Listing();
  EXPECT_NE(prior.find(" class has been selected"), std::string::npos);
  EXPECT_NE(prior.find("Pseudo-translation statistic after renormalization"), std::string::npos);
  EXPECT_NE(prior.find("    2) 1h+0k+0l= 2n"), std::string::npos);
  PseudoTranslationDataFlag = 0;
}

}  // namespace
}  // namespace ket
