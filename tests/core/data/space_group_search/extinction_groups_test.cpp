// The probability rules, the ordering and listing of the candidate lists, and the numbering of
// the extinction groups.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "core/blocks/run_parameters.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_groups.hpp"
#include "core/data/space_group_search/extinction_tests_dispatch.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "tests/core/data/space_group_search/extinction_test_support.hpp"

namespace ket::test {
namespace {

using ExtinctionGroupsTest = ExtinctionSearchTest;

TEST_F(ExtinctionGroupsTest, PenaliseStrongViolations) {
  struct Case {
    int radiation, d;
    float p, pref, mean, class_mean, expected;
  };
  const Case cases[] = {
      {0, 0, 0.8f, 0.7f, 0, 0, 0.6f},     {0, 0, 0.6f, 0.9f, 0, 0, 0.35f},
      {0, 0, 0.9f, 0.3f, 0, 0, 0.9f},     {0, 0, 0.8f, 0.0f, 0, 0, 0.8f},
      {0, 4, 0.8f, 0.0f, 2, 1, 0.1f},     {0, 4, 0.8f, 0.0f, 1, 2, 0.8f},
      {2, 4, 0.8f, 0.0f, 0, 0, 0.0125f},  {2, 5, 0.8f, 0.0f, 0, 0, 0.0f},
      {0, 1, 0.8f, 0.0f, 1, 1, 0.4f},
  };
  for (const Case& c : cases) {
    RadiationKind = c.radiation;
    StrongViolationCount(1, 1) = c.d;
    StrongViolationMean(1, 1) = c.mean;
    ClassMean(1) = c.class_mean;
    EXPECT_NEAR(PenaliseStrongViolations(1, 1, c.p, c.pref), c.expected, 1e-6f)
        << c.radiation << " d=" << c.d << " p=" << c.p << " pref=" << c.pref;
  }
}

TEST_F(ExtinctionGroupsTest, ShrinkTowardHalf) {
  struct Case {
    int radiation, a;
    float p, expected;
  };
  const Case cases[] = {{0, 2, 0.2f, 0.2568051f}, {0, 2, 0.9f, 0.7009202f}, {0, 1, 0.45f, 0.5f},
                        {0, 0, 0.05f, 0.05f},     {0, 5, 0.05f, 0.1f},       {2, 5, 0.7f, 0.0f},
                        {0, 4, 0.3f, 0.3f}};
  for (const Case& c : cases) {
    RadiationKind = c.radiation;
    StrongViolationTally(2, 1) = c.a;
    EXPECT_NEAR(ShrinkTowardHalf(2, 1, c.p), c.expected, 1e-6f) << "a=" << c.a << " p=" << c.p;
  }
}

TEST_F(ExtinctionGroupsTest, NestedConditionLowersOnlyWhenTheExtraReflectionsAreWeak) {
  // l=4n forbids 10 reflections of mean 0.004, l=2n the 6 odd ones of mean 0.005: the l=4n+2 ones
  // average 0.0025, below 0.01 and below the allowed mean.
  ForbiddenCount(1, 2) = 10.0f;
  ForbiddenMean(1, 2) = 0.004f;
  ForbiddenCount(1, 1) = 6.0f;
  ForbiddenMean(1, 1) = 0.005f;
  AllowedMean(1, 2) = 1.0f;
  float p1 = 0.70f;
  CorrectForNestedCondition(p1, 0.72f, 1, 1, 1, 2);
  EXPECT_NEAR(p1, 0.70f - 0.72f * 0.72f, 1e-6f);
  p1 = 0.60f;
  CorrectForNestedCondition(p1, 0.72f, 1, 1, 1, 2);
  EXPECT_FLOAT_EQ(p1, 0.60f);
  // Run but not lowered: still floored.
  ForbiddenMean(1, 2) = 1.0f;
  p1 = 0.05f;
  CorrectForNestedCondition(p1, 0.02f, 1, 1, 1, 2);
  EXPECT_FLOAT_EQ(p1, 0.1f);
}

TEST_F(ExtinctionGroupsTest, ListsAreOrderedNamedAndCutAtTheListingThreshold) {
  CrystalSystemCode = 4;
  const float foms[] = {0.2f, 0.9f, 0.0004f, 0.5f, 0.9f, 0.3f};
  std::vector<ExtinctionCandidate> entries;
  for (int i = 0; i < 6; ++i) entries.push_back({1, 29 + i, foms[i]});
  ASSERT_TRUE(AppendExtinctionEntries(sg_search::FomWordCount, 1, 11, entries, false));
  EXPECT_EQ(sg_search::FomWordCount, 13);
  EXPECT_FLOAT_EQ(ExtinctionLists(2, 1), 141.0f);  // entry 1, kind 4
  ScoreExtinctionGroups(1);
  const float sorted[] = {0.9f, 0.9f, 0.5f, 0.3f, 0.2f, 0.0004f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(ExtinctionLists(2 * i + 1, 1), sorted[i]);
  const int best = static_cast<int>(std::lround(ExtinctionLists(2, 1)) / 100);
  EXPECT_TRUE(best == 2 || best == 5);
  EXPECT_EQ(extinction_groups::GroupNumber(1, 1), 43);  // P _ _ _
  EXPECT_EQ(GroupName(1, 1), " P _ _ _            ");
  const std::string listing = Listing();
  EXPECT_NE(listing.find(" Extinction Group    Fig.Mer\n"), std::string::npos);
  EXPECT_NE(listing.find("   P _ _ _             0.200\n"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("0.000"), std::string::npos) << "the entry below 0.0005 is not listed";
}

TEST_F(ExtinctionGroupsTest, FullListsRefuseFurtherEntriesWithAMessage) {
  CrystalSystemCode = 4;
  numsysEle = 2;  // never finalise
  std::vector<ExtinctionCandidate> entries(111, {1, 29, 0.5f});
  for (int call = 0; call < 10; ++call) AppendExtinctionEntries(sg_search::FomWordCount, 1, 11, entries, false);
  EXPECT_EQ(sg_search::FomWordCount, 2 * kMaxEntries + 1);
  EXPECT_EQ(ExtinctionListOverflow, 1);
  EXPECT_NE(Listing().find("Too many extinction-group candidates"), std::string::npos);
}

TEST_F(ExtinctionGroupsTest, GroupNumbersAreDistinctAndUnlistedTriplesAreNotGroups) {
  std::set<int> numbers;
  for (int g = 1; g <= kExtinctionGroupCount; ++g) {
    int kind = 0, lattice = 0, symbol = 0;
    ExtinctionGroupOfNumber(g, kind, lattice, symbol);
    EXPECT_EQ(ExtinctionGroupIndex(kind, lattice, symbol), g);
    numbers.insert(g);
  }
  EXPECT_EQ(numbers.size(), 217u);
  EXPECT_EQ(ExtinctionGroupIndex(4, 1, 1), 0);  // not a group: no silent default group number
  EXPECT_EQ(ExtinctionGroupIndex(9, 1, 1), 217);
}

TEST_F(ExtinctionGroupsTest, TriclinicGivesOneUnlistedEntry) {
  CrystalSystemCode = 0;
  SetSymmetryElementIndex(0);
  TestAbsentSubsets(1);
  EXPECT_EQ(CrystalSystemCode, 9);
  EXPECT_EQ(sg_search::FomWordCount, 3);  // one entry, counted
  EXPECT_EQ(GroupName(1, 1), " P _ _ _            ");
  EXPECT_EQ(extinction_groups::GroupNumber(1, 1), 217);
  EXPECT_FLOAT_EQ(ExtinctionLists(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(ExtinctionLists(2, 1), 101.0f);
}

TEST_F(ExtinctionGroupsTest, RhombohedralFiguresOfMerit) {
  struct Case {
    float forbidden, absence10, plain, glide;
  };
  // q1 = q2 = 0.5 (ratios 0.5): 0.25 each; q1 = q2 = 0.9 (ratios 0.1): the plain entry keeps the
  // 0.1 floors of both absence factors.
  const Case cases[] = {{0.5f, 0.5f, 0.25f, 0.25f}, {0.1f, 0.1f, 0.01f, 0.81f}};
  for (const Case& c : cases) {
    ClearAbsenceStatistics();
    sg_search::FomWordCount = 1;
    CrystalSystemCode = 8;
    SubsetCount.fill(1);
    ForbiddenRatio(11, 1) = c.forbidden;
    AllowedRatio(11, 1) = 1.0f;
    AbsenceRatio(10, 1) = c.absence10;
    TestAbsentSubsets(1);
    std::map<int, float> fom;
    for (int i = 1; i <= 3; i += 2) fom[EntrySymbol(static_cast<int>(std::lround(ExtinctionLists(i + 1, 1)) / 100))] =
        ExtinctionLists(i, 1);
    EXPECT_NEAR(fom[148], c.plain, 1e-6f);
    EXPECT_NEAR(fom[149], c.glide, 1e-6f);
    EXPECT_EQ(sg_search::EntryLaueClass(1), 3);
  }
}

}  // namespace
}  // namespace ket::test

namespace ket::test {
namespace {

// Electron data: of three qualifying pseudo-translations only the two strongest are applied, and
// the corrected pass keeps the entry numbers and codes of the plain pass.
TEST_F(ExtinctionGroupsTest, PseudoTranslationCorrectionRunsASecondPassOnTheSameEntries) {
  RadiationKind = 2;
  CrystalSystemCode = 2;
  numsysEle = kfin = CurrentSystemRow = 1;
  ProbSys(1, 6) = 2.0f;
  ProbSys(1, 7) = 0.25f;
  PseudoTranslationFlag = 1;
  PseudoTranslationCount = 3;
  PseudoTranslationType.fill(0);
  PseudoTranslationStrength.fill(0.0f);
  PseudoTranslationRatio.fill(0.0f);
  const int types[3] = {35, 38, 40};
  const float strengths[3] = {0.5f, 0.9f, 0.7f};
  for (int k = 1; k <= 3; ++k) {
    PseudoTranslationType(k) = types[k - 1];
    PseudoTranslationStrength(k) = strengths[k - 1];
    PseudoTranslationRatio(k) = 2.0f;
  }
  SubsetCount.fill(10);
  AllowedCount.fill(5.0f);
  AbsenceRatio.fill(0.5f);
  TestAbsentSubsets(1);
  PseudoTranslationCount = 0;
  // Types 38 (strength 0.9) and 40 (0.7) are applied; 35 (0.5) is not.
  EXPECT_NEAR(PseudoTranslationFactor(5, 1), 0.01f, 1e-6f);
  EXPECT_NEAR(PseudoTranslationFactor(6, 2), 0.09f, 1e-6f);
  EXPECT_NEAR(PseudoTranslationFactor(2, 1), 0.09f, 1e-6f);
  EXPECT_FLOAT_EQ(PseudoTranslationFactor(4, 1), 1.0f);
  EXPECT_EQ(PseudoTranslationFlag, 1);
  EXPECT_FLOAT_EQ(CoverageThreshold, 0.16f);
  ASSERT_EQ(sg_search::FomWordCount, 29);
  std::set<float> codes1, codes2;
  for (int i = 2; i <= 28; i += 2) {
    codes1.insert(ExtinctionLists(i, 1));
    codes2.insert(ExtinctionLists(i, 2));
  }
  EXPECT_EQ(codes1, codes2);
  EXPECT_EQ(codes1.count(1411.0f), 1u);  // entry 14, candidate row 1
  EXPECT_EQ(ElectronLaueText(1, 1), " 1 2/m 1            ");
}

}  // namespace
}  // namespace ket::test

namespace ket::test {
namespace {

// Every entry that an extinction test appends names one of the 217 numbered groups, of its own
// crystal system.
TEST_F(ExtinctionGroupsTest, EveryAppendedEntryIsANumberedGroup) {
  const int classes[9] = {0, 1, 1, 1, 1, 2, 5, 2, 2};
  for (int code = 1; code <= 8; ++code) {
    for (int laue = 1; laue <= classes[code]; ++laue) {
      SCOPED_TRACE("code " + std::to_string(code) + " class " + std::to_string(laue));
      ClearAbsenceStatistics();
      SubsetCount.fill(5);
      sg_search::FomWordCount = 1;
      CrystalSystemCode = code;
      TestAbsentSubsets(laue);
      ASSERT_GT(sg_search::FomWordCount, 1);
      for (int i = 2; i < sg_search::FomWordCount; i += 2) {
        const int e = static_cast<int>(std::lround(ExtinctionLists(i, 1)) / 100);
        const int g = extinction_groups::GroupNumber(e, 1);
        int kind = 0, lattice = 0, symbol = 0;
        ExtinctionGroupOfNumber(g, kind, lattice, symbol);
        EXPECT_EQ(kind, code) << GroupName(e, 1);
        EXPECT_EQ(lattice, EntryLattice(e));
        EXPECT_EQ(symbol, EntrySymbol(e));
      }
    }
  }
}

}  // namespace
}  // namespace ket::test
