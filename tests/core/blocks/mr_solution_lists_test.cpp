#include "core/blocks/mr_solution_lists.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/crystal/space_group_setup.hpp"
#include "core/replacement/mr_driver.hpp"
#include "core/replacement/translation_stage.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

template <class Record>
std::vector<std::uint32_t> Words(const Record& r) {
  std::vector<std::uint32_t> w(sizeof r / 4);
  std::memcpy(w.data(), &r, sizeof r);
  return w;
}
std::uint32_t Bits(float x) { return std::bit_cast<std::uint32_t>(x); }
std::uint32_t Bits(int x) { return static_cast<std::uint32_t>(x); }

TEST(SolutionRecords, SeventeenWordsInFieldOrder) {
  const SolutionRecord r{0.5f, 1.5f, 2.5f, 0.1f, 0.2f, 0.3f, 7.0f, -10000.0f, 45.0f, 4, 11, 1,
                         {21.0f, 22.0f, 23.0f, 24.0f, 25.0f}};
  const std::vector<std::uint32_t> expected{Bits(0.5f),  Bits(1.5f),      Bits(2.5f),  Bits(0.1f),  Bits(0.2f),
                                            Bits(0.3f),  Bits(7.0f),      Bits(-10000.0f), Bits(45.0f), Bits(4),
                                            Bits(11),    Bits(1),         Bits(21.0f), Bits(22.0f), Bits(23.0f),
                                            Bits(24.0f), Bits(25.0f)};
  EXPECT_EQ(Words(r), expected);
}

TEST(SolutionRecords, NineteenTranslationWordsInFieldOrder) {
  const TranslationRecord r{0.1f, 0.2f, 0.3f, 9.0f, 0.6f, 50.0f, 3, 8, 0.5f, 1.5f, 2.5f, 7.0f, 9.5f, 2,
                            {31.0f, 32.0f, 33.0f, 34.0f, 35.0f}};
  const std::vector<std::uint32_t> expected{Bits(0.1f), Bits(0.2f),  Bits(0.3f),  Bits(9.0f),  Bits(0.6f),
                                            Bits(50.0f), Bits(3),    Bits(8),     Bits(0.5f),  Bits(1.5f),
                                            Bits(2.5f), Bits(7.0f),  Bits(9.5f),  Bits(2),     Bits(31.0f),
                                            Bits(32.0f), Bits(33.0f), Bits(34.0f), Bits(35.0f)};
  EXPECT_EQ(Words(r), expected);
}

TEST(SolutionRecords, StoresStayWithinTheCapacity) {
  Array<TranslationRecord> list(2);
  TranslationRecord r{};
  r.Tag = 2;
  EXPECT_TRUE(StoreRecord(list, 2, r));
  EXPECT_EQ(list(2).Tag, 2);
  EXPECT_FALSE(StoreRecord(list, 3, r));
  EXPECT_FALSE(StoreRecord(list, 0, r));
  Array<SolutionRecord> absent;
  EXPECT_FALSE(StoreRecord(absent, 1, SolutionRecord{}));
}

class SolutionListBlocks : public ::testing::Test {
 protected:
  static void SetGroup(int operators, int centrosymmetric) {
    SymmetryData.OperatorCount = operators;
    SymmetryData.Centrosymmetric = centrosymmetric;
  }
};

TEST_F(SolutionListBlocks, FreshSolutionsHaveNoTranslationScore) {
  SolutionCount = 12;
  AllocSolutions(1);
  ASSERT_EQ(SolutionList.size(), 12);
  for (const SolutionRecord& r : SolutionList) EXPECT_EQ(r.TFom, kNoTranslationScore);
  EXPECT_EQ(SolutionRank.size(), 12);
}

TEST_F(SolutionListBlocks, TranslationCapacityFollowsTheSearch) {
  struct Case {
    int single, operators, centrosymmetric, expected;
  };
  MRRetainedCount = 6;
  TranslationGridSize = {10, 12, 5};
  TraReflCount = 40;
  for (const Case& c : {Case{1, 4, 1, 1}, Case{0, 1, 0, 6}, Case{0, 1, 1, 600}, Case{0, 2, 0, 600}}) {
    SCOPED_TRACE(::testing::Message() << c.single << " " << c.operators << " " << c.centrosymmetric);
    MRSingleSolution = c.single;
    SetGroup(c.operators, c.centrosymmetric);
    AllocaTraslaSolution(1);
    EXPECT_EQ(TraslaCount, c.expected);
    EXPECT_EQ(KeptTranslations.size(), c.expected);
    EXPECT_EQ(TrialTranslations.size(), c.expected);
    EXPECT_EQ(TranslationRank.size(), c.expected);
    EXPECT_EQ(TraReflAmpB.size(), 40);
    AllocaTraslaSolution(2);
  }
}

TEST_F(SolutionListBlocks, EachTranslationGroupIsReleasedByItself) {
  SetGroup(2, 0);
  TranslationGridSize = {2, 2, 2};
  TraReflCount = 3;
  AllocaTraslaSolution(1);
  KeptTranslations.deallocate();
  AllocaTraslaSolution(2);
  EXPECT_TRUE(TranslationRank.allocated());  // its group's gate was gone
  EXPECT_FALSE(TrialTranslations.allocated());
  EXPECT_FALSE(TraReflAmpA.allocated());
  EXPECT_FALSE(TraReflAmpB.allocated());
  TranslationScoreKeys.deallocate();
  TranslationRank.deallocate();
}

TEST_F(SolutionListBlocks, TranslationGridBeyondACountStopsTheRun) {
  SetGroup(2, 0);
  TranslationGridSize = {2048, 2048, 1024};
  const std::string out = testing_support::OutputOfStop([] { AllocaTraslaSolution(1); });
  EXPECT_EQ(out, testing_support::StopListing(" AllocaTraslaSolution Allocation error", " "));
  EXPECT_FALSE(TrialTranslations.allocated());
}

}  // namespace
}  // namespace ket
