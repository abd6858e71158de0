#include "core/refinement/edm_scale.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/normalisation/wilson_plot.hpp"
#include "core/refinement/reflection_count.hpp"
#include "tests/core/base/services/stop_capture.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket {
namespace {

using EdmScaleTest = test::NormalisationDataTest;

// Reflections to a resolution limit, absences left out and Friedel pairs counted once, against
// cctbx (miller.build_set, non-anomalous).
TEST_F(EdmScaleTest, UniqueReflectionCountsAgreeWithTheReference) {
  struct Case {
    const char* symbol;
    CellRecord cell;
    float d_min;
    int count;
  };
  const Case cases[] = {
      {"p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f}, 3.4f, 46},
      {"p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f}, 2.5f, 125},
      {"p 1 21 1", {9.0f, 10.0f, 11.0f, 90.0f, 100.0f, 90.0f}, 3.4f, 31},
      {"p 1 21 1", {9.0f, 10.0f, 11.0f, 90.0f, 100.0f, 90.0f}, 2.5f, 77},
      {"p 21 21 21", {10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f}, 3.4f, 27},
      {"p 21 21 21", {10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f}, 2.5f, 62},
      {"p 4/m", {10.0f, 10.0f, 12.0f, 90.0f, 90.0f, 90.0f}, 2.2f, 71},
      {"p 6 2 2", {10.0f, 10.0f, 12.0f, 90.0f, 90.0f, 120.0f}, 2.2f, 36},
      {"i 21 3", {12.0f, 12.0f, 12.0f, 90.0f, 90.0f, 90.0f}, 2.2f, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    test::SetUpGroup(c.symbol, c.cell);
    MaxIndex = {6, 6, 6};
    float d = c.d_min;
    EXPECT_EQ(CountUniqueReflections(d), c.count) << d;
  }
}

// The first call estimates K and B; a later call keeps them and only rescales the amplitudes.
TEST_F(EdmScaleTest, EstimateOnceThenRescale) {
  LoadDataSet("norm_sucrose.hkl");
  int status = 0, task = 1;
  PrepareWorkingReflections(status, task);
  ASSERT_EQ(status, 0);
  MolecularVolumeFraction = 1.0f;
  EstimateScaleAndBForEdm();
  const float k = EdmScaleFactor, b = EdmTemperatureFactor;
  EXPECT_GT(k, 0.0f);
  EXPECT_GE(b, 0.0f);
  EXPECT_NEAR(MapAmplitude(5), std::sqrt(k) * std::exp(ReflectionS2(5) * b) * Fobs(5), 1e-3f * MapAmplitude(5));
  for (int i = 1; i <= nrefl; ++i) Fobs(i) *= 2.0f;
  EstimateScaleAndBForEdm();
  EXPECT_EQ(EdmScaleFactor, k);
  EXPECT_EQ(EdmTemperatureFactor, b);
  EXPECT_NEAR(MapAmplitude(5), 2.0f * std::sqrt(k) * std::exp(ReflectionS2(5) * b) * Fobs(5) / 2.0f,
              1e-3f * MapAmplitude(5));
}

// Data no better than 6 Angstrom end the run on the first estimate.
TEST_F(EdmScaleTest, LowResolutionDataStopTheRun) {
  test::SetUpGroup("p 1", CellRecord{30.0f, 30.0f, 30.0f, 90.0f, 90.0f, 90.0f});
  std::vector<test::MergedReflection> list;
  for (int h = 1; h <= 4; ++h) list.push_back({h, 0, 0, 10.0f, 1.0f});
  LoadReflections(list);
  int status = 0, task = 1;
  PrepareWorkingReflections(status, task);
  testing_support::OutputOfStop([] { EstimateScaleAndBForEdm(); });
  EXPECT_NE(Listing().find(" Calc. Sc & Bt - insufficent resolution:"), std::string::npos);
}

}  // namespace
}  // namespace ket
