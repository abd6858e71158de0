#include "core/data/reflections/best_equivalents.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"

namespace ket {
namespace {

class BestEquivalentsTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Four working reflections; Fc of reflection i is 10 i.
    nreflDim = nrefl = 4;
    int one = 1;
    AllocRiflessi(one);
    const int hkl[4][3] = {{1, 0, 0}, {0, 2, 1}, {1, 1, -1}, {2, 0, 3}};
    for (int i = 1; i <= 4; ++i) {
      for (int j = 1; j <= 3; ++j) MillerIndices(j, i) = hkl[i - 1][j - 1];
      Fobs(i) = 10.0f * static_cast<float>(i);
      SigmaFobs(i) = 1.0f;
      ModelFcalc(i) = 10.0f * static_cast<float>(i);
    }
    MaxIndex(1) = 2;
    MaxIndex(2) = 2;
    MaxIndex(3) = 3;
    ElectronScaleFactor = 1.0f;
    int iostat = 0;
    OpenUnit(kEquivalentsScratchUnit, "", 1, 1, iostat);
    // Reflection 2: measurements 14, 21, 19 and the merged 18 (21 and 19 tie at distance 1 from 20).
    Record({21.0f, 0.5f, 19.0f, 0.6f, 14.0f, 0.7f, 18.0f, 0.4f}, 0, 2, 1);
    // Reflection 4, beyond n = 3 in the calls below.
    Record({30.0f, 1.0f, 41.0f, 1.0f}, 2, 0, 3);
    // An index that is not in the working list.
    Record({5.0f, 1.0f, 6.0f, 1.0f}, 2, 2, 2);
    EquivalentListCount = 3;
    PrintLevel = 0;
  }
  static void Record(std::vector<float> pairs, int h, int k, int l) {
    std::vector<FormatValue> values = {static_cast<int>(pairs.size() / 2), h, k, l};
    for (float v : pairs) values.push_back(v);
    WriteFormatted(kEquivalentsScratchUnit, "(I5,3I4,96F15.4)", values);
  }
};

TEST_F(BestEquivalentsTest, LoadsTheListsOfTheScratchFile) {
  LoadEquivalentMeasurements(0);
  EXPECT_EQ(EquivalentListMaxLength, 4);
  EXPECT_EQ(EquivalentCounts(1), 4);
  EXPECT_EQ(EquivalentReflectionNumbers(1), 2);
  EXPECT_EQ(EquivalentReflectionNumbers(2), 4);
  EXPECT_EQ(EquivalentReflectionNumbers(3), 0);
  EXPECT_EQ(EquivalentMeasurements(1, 3, 1), 14.0f);
  EXPECT_EQ(EquivalentMeasurements(2, 4, 1), 0.4f);
  // Kept open: a second load reads the same lists; the deleting load closes the file.
  LoadEquivalentMeasurements(1);
  EXPECT_EQ(EquivalentCounts(2), 2);
  EXPECT_FALSE(UnitIsOpen(kEquivalentsScratchUnit));
}

TEST_F(BestEquivalentsTest, TheClosestMeasurementReplacesTheObservedAmplitude) {
  LoadEquivalentMeasurements(0);
  float r = 0.05f;
  float scale = 0.0f;
  ChooseBestEquivalents(3, r, scale);
  // k = sum Fc / sum Fo = 1 over reflections 1-3; of 21 and 19 the earlier one wins.
  EXPECT_EQ(MapAmplitude(2), 21.0f);
  EXPECT_EQ(SigmaFobs(2), 0.5f);
  EXPECT_EQ(MapAmplitude(1), 10.0f);
  EXPECT_EQ(SigmaFobs(3), 1.0f);
  EXPECT_EQ(Fobs(2), 20.0f);  // the observed amplitudes stay
  EXPECT_NEAR(scale, 60.0f / 61.0f, 1e-6f);
  EXPECT_NEAR(r, (std::fabs(10 * scale - 10) + std::fabs(21 * scale - 20) + std::fabs(30 * scale - 30)) / 60.0f, 1e-6f);
  EXPECT_EQ(ScaledObservedAmplitudes(2), 20.0f);
}

TEST_F(BestEquivalentsTest, PrintLevelShowsTheRValues) {
  const std::string out = Path("out.txt");
  UnitOpen(6, out, UnitOpenSpec{});
  LoadEquivalentMeasurements(0);
  float r = 0.05f;
  float scale = 0.0f;
  ChooseBestEquivalents(3, r, scale);
  PrintLevel = 1;
  ChooseBestEquivalents(3, r, scale);
  UnitClose(6);
  EXPECT_EQ(test::FileBytes(out), " N, R precedente, classico, migliore     1  2.19      0.00      2.19\n  0.00\n");
}

}  // namespace
}  // namespace ket
