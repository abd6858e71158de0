// Laue-class determination on synthetic tetragonal data whose equivalents agree under 4/m m m, or
// under 4/m only (tests/data/make_laue_fixtures.py).
#include <gtest/gtest.h>

#include <string>

#include "core/blocks/run_parameters.hpp"
#include "core/data/space_group_search/laue_determination.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/rint.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket::test {
namespace {

class LaueDeterminationTest : public NormalisationDataTest {
 protected:
  void SetUp() override {
    NormalisationDataTest::SetUp();
    for (int q = 1; q <= 5; ++q) LaueClassProb(q) = 0.0f;
    ProbSys.fill(0.0f);
    SearchResolution = 1.0f;
  }
  // The data set, the largest indices that the reader leaves with it and the working list.
  void Load(const std::string& name) {
    LoadDataSet(name);
    MaxIndex(1) = 6;
    MaxIndex(2) = 6;
    MaxIndex(3) = 8;
    SaveRunParameters();  // the set-ups of the Laue groups restore the run parameters
    int status = 0, task = 1;
    PrepareWorkingReflections(status, task);
    ASSERT_EQ(status, 0);
  }
};

// Each class compares E^2 from its own Wilson statistics with the class-1 means, so even perfect
// 4/m m m data keep some R-int for the higher class; data that break the mirrors keep far more.
TEST_F(LaueDeterminationTest, NormalisedIntensitiesTellTheClassesApart) {
  Load("laue_4mmm.hkl");
  DetermineLaueClassFromE(1);
  EXPECT_EQ(CrystalSystemCode, 5);
  EXPECT_LT(LaueRint(1), 1.0f);
  EXPECT_LT(LaueRint(2), 25.0f);
  const float agreeing = LaueClassProb(2);
  EXPECT_GT(agreeing, 0.2f);
  std::string listing = Listing();
  EXPECT_NE(listing.find("*** Laue Class Determination ***"), std::string::npos);
  EXPECT_NE(listing.find("                    4/m       4/m m m \n"), std::string::npos) << listing;

  // R-int of 4/m m m above 34: no higher class has a probability, so every class keeps 1.
  Load("laue_4m.hkl");
  DetermineLaueClassFromE(1);
  EXPECT_GT(LaueRint(2), 34.0f);
  EXPECT_FLOAT_EQ(LaueClassProb(1), 1.0f);
  EXPECT_FLOAT_EQ(LaueClassProb(2), 1.0f);
  EXPECT_NE(Listing().find(" Values of R-int too high! "), std::string::npos);
}

TEST_F(LaueDeterminationTest, AgreementOverTheSettingsSelectsTheHighestAgreeingClass) {
  Load("laue_4mmm.hkl");
  DetermineLaueClass(1);
  EXPECT_EQ(numsys, 6);
  EXPECT_EQ(numsysEle, 1);
  EXPECT_EQ(CrystalSystemCode, 5);
  EXPECT_FLOAT_EQ(ProbSys(1, 2), 1.0f);
  EXPECT_FLOAT_EQ(ProbSys(1, 1), 0.0f);
  EXPECT_NE(Listing().find("\n 4/m m m (along c)  "), std::string::npos) << Listing();

  // 4/m m m disagrees: R-int above 16 leaves every setting a candidate, 4/m the best of them.
  Load("laue_4m.hkl");
  DetermineLaueClass(1);
  EXPECT_EQ(numsysEle, 6);
  EXPECT_GT(RintSys(6, 2), 16.0f);
  EXPECT_FLOAT_EQ(ProbSys(6, 1), 1.0f);
  EXPECT_LT(ProbSys(6, 2), ProbSys(6, 1));
  EXPECT_FLOAT_EQ(ProbSys(6, 6), 5.0f);
}

}  // namespace
}  // namespace ket::test
