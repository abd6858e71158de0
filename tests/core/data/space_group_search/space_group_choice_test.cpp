// The ranking of the extinction groups on real data and the choice of the space group from the
// installation's extinction-group table: batch choice, scan rewrite of the job list and the
// crystal-system candidates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/blocks/run_parameters.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/space_group_search/extinction_groups.hpp"
#include "core/data/space_group_search/extinction_tests_dispatch.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_choice.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "core/run/directives.hpp"
#include "core/run/installation_check.hpp"
#include "tests/core/data/space_group_search/extinction_test_support.hpp"

namespace ket::test {
namespace {

class SpaceGroupChoiceTest : public ExtinctionSearchTest {
 protected:
  void SetUp() override {
    ExtinctionSearchTest::SetUp();
    EgrTablePath = std::string(KET_FILES_DIR) + "/Ket.egr";
    SpaceGroupScan = 0;
    SpaceGroupMode = 0;
  }
  // Appends candidates of one orthorhombic test straight to the lists (figures of merit given).
  static void Rank(std::initializer_list<ExtinctionCandidate> entries) {
    CrystalSystemCode = 4;
    LaueProbability = 1.0f;
    FillExtinctionGroupIndex();
    AppendExtinctionEntries(sg_search::FomWordCount, 1, 11, entries, false);
    ScoreExtinctionGroups(0);
  }
};

// The published group of a real orthorhombic data set ranks first and is chosen.
TEST_F(SpaceGroupChoiceTest, RealDataChooseTheirPublishedGroup) {
  LoadDataSet("norm_sh2185.hkl");
  LaueClassProb(1) = 1.0f;
  for (int q = 2; q <= 5; ++q) LaueClassProb(q) = 0.0f;
  RankLaueClassesAndExtinctions(1);
  EXPECT_EQ(CrystalSystemCode, 4);
  const int best = static_cast<int>(std::lround(ExtinctionLists(2, 1)) / 100);
  EXPECT_EQ(extinction_groups::GroupNumber(best, 1), 50);  // P 21 21 21
  int laue_choice = 9, status = 0;
  ChooseSpaceGroup(laue_choice, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(laue_choice, 0);
  EXPECT_EQ(SpaceGroupSymbolCopy, "P 21 21 21      ");
  EXPECT_EQ(SpaceGroupMode, -1);
  const std::string listing = Listing();
  const std::size_t table = listing.find(" Laue Class         Extinction Group    Figure of Merit     Space Group\n");
  ASSERT_NE(table, std::string::npos) << listing;
  EXPECT_NE(listing.find("\n  m m m              P 21 21 21 ", table), std::string::npos) << listing.substr(table);
  EXPECT_NE(listing.find("SYSTEMATIC ABSENCE EXCEPTIONS"), std::string::npos);
}

// The single triclinic entry is a candidate like any other.
TEST_F(SpaceGroupChoiceTest, TriclinicDataChooseAGroupOfTheirOneEntry) {
  CrystalSystemCode = 0;
  SetSymmetryElementIndex(0);
  TestAbsentSubsets(1);
  int laue_choice = 0, status = 0;
  ChooseSpaceGroup(laue_choice, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SpaceGroupSymbolCopy, "P 1             ");
  EXPECT_NE(Listing().find("\n  -1                 P 1                         1.000      P 1\n"), std::string::npos)
      << Listing();
}

TEST_F(SpaceGroupChoiceTest, CandidatesBelowTheThresholdAreNeverChosen) {
  Rank({{1, 36, 0.00099f}, {1, 29, 0.0005f}});
  int laue_choice = 0, status = 0;
  ChooseSpaceGroup(laue_choice, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(Listing().find("no space group can be chosen"), std::string::npos);
}

// A scan lists every space group of the best extinction group (not its Laue lines) and repeats the
// data job once per group; the job list is never overrun.
TEST_F(SpaceGroupChoiceTest, ScanRewritesTheJobListWithinItsCapacity) {
  Rank({{1, 29, 0.9f}, {1, 36, 0.2f}});  // P _ _ _: five space groups
  ClearJobList();
  JobList.codes(1) = job_code::kData;
  JobList.line_counts(1) = 2;
  JobList.codes(2) = job_code::kEnd;
  JobList.count = 2;
  JobList.cursor = 1;
  SubDirectiveStore(1) = "cell 5 6 7 90 90 90";
  SubDirectiveStore(2) = "spac scan";
  SubDirectiveSources(1) = {"run.ket", 7};
  SubDirectiveSources(2) = {"run.ket", 8};
  SpaceGroupScan = 1;
  int laue_choice = 0, status = 0;
  ChooseSpaceGroup(laue_choice, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SpaceGroupScanCount, 5);
  // Each copy of a line keeps the place of the line it copies.
  EXPECT_EQ(SubDirectiveSources(9).line, 7);
  EXPECT_EQ(SubDirectiveSources(10).line, 8);
  EXPECT_EQ(JobList.count, 6);
  EXPECT_EQ(JobList.codes(6), job_code::kEnd);
  EXPECT_EQ(JobList.cursor, 0);
  EXPECT_EQ(SubDirectiveStore(2), "SpaceGroup P 2 2 2");
  EXPECT_EQ(SubDirectiveStore(4), "SpaceGroup P m m 2");
  EXPECT_EQ(SubDirectiveStore(10), "SpaceGroup P m m m");
  const std::string listing = Listing();
  EXPECT_NE(listing.find("        Space Group: P 2 2 2\n"), std::string::npos) << "[" << listing << "]";
  EXPECT_EQ(listing.find("Laue class m m m"), std::string::npos);

  // Fifty lines per data job: the line store holds two copies only.
  Rank({{1, 29, 0.95f}});
  ClearJobList();
  JobList.codes(1) = job_code::kData;
  JobList.line_counts(1) = 50;
  JobList.codes(2) = job_code::kEnd;
  JobList.count = 2;
  JobList.cursor = 1;
  for (int i = 1; i <= 50; ++i) SubDirectiveStore(i) = "cont c 10";
  SubDirectiveStore(50) = "spac scan";
  ChooseSpaceGroup(laue_choice, status);
  EXPECT_EQ(SpaceGroupScanCount, 2);
  EXPECT_EQ(JobList.count, 3);
  EXPECT_NE(Listing().find("The job list holds 2 of the 5 space groups of the scan"), std::string::npos);
}

TEST_F(SpaceGroupChoiceTest, LaueCandidatesWithoutAWindowAreNotOffered) {
  FixedArray<int, kMaxSettings> codes;
  codes(1) = 0;
  codes(2) = 2;
  FixedArray<std::string, kMaxSettings, 5> names;
  FixedArray<float, kMaxSettings, 7> scores;
  scores(1, 1) = 0.01f;  // not above 0.01: never a candidate
  scores(2, 1) = 0.8f;
  KnownPhasesMode = 1;
  int system = 0, laue = 0;
  ChooseLaueCandidate(2, codes, names, scores, system, laue);
  KnownPhasesMode = 0;
  EXPECT_EQ(system, -1);
  EXPECT_EQ(laue, -1);
  EXPECT_NE(Listing().find("        Monoclinic b  "), std::string::npos);
}

}  // namespace
}  // namespace ket::test
