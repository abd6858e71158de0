#include "core/blocks/mr_stage_arrays.hpp"

#include <gtest/gtest.h>

#include "core/blocks/riflessi.hpp"
#include "core/replacement/mr_driver.hpp"

namespace ket {
namespace {

class StageArrays : public ::testing::Test {};

TEST_F(StageArrays, ASingleSolutionGetsTwoSlots) {
  MRSolutionCount = 1;
  MRCurrentCopies = 3;
  MRRetainedCount = 4;
  AllocFinale(1);
  EXPECT_EQ(FinalePositions.size(1), 2);
  EXPECT_EQ(FinalePositions.size(2), 3);
  EXPECT_EQ(FinalePositions.size(3), 7);
  EXPECT_EQ(FinaleScores.size(1), 2);
  EXPECT_EQ(FinaleScores.size(2), 2);
  EXPECT_EQ(FinaleWeights.size(), 4);
  AllocFinale(2);

  MRSolutionCount = 0;
  AllocFinale(1);
  EXPECT_TRUE(FinalePositions.allocated());
  EXPECT_EQ(FinalePositions.size(), 0);
  EXPECT_EQ(FinaleScores.size(), 0);
  EXPECT_EQ(FinaleWeights.size(), 4);
}

TEST_F(StageArrays, CandidatePointsStopAtTheirBound) {
  NCA = 1;
  nreflDim = 1;
  AllocModModel(1);
  EXPECT_EQ(CaDistance.size(), 1);
  EXPECT_EQ(CaLinkGeometry.size(), 0);
  EXPECT_FALSE(StoreCaLinkCandidate(1, 1.0f, 0.0f, 0.0f));
  AllocModModel(2);

  NCA = 3;
  AllocModModel(1);
  ASSERT_EQ(CaLinkCandidates.size(2), 10);
  for (int g = 1; g <= 10; ++g) EXPECT_TRUE(StoreCaLinkCandidate(2, static_cast<float>(g), 0.5f, 0.25f));
  EXPECT_FALSE(StoreCaLinkCandidate(2, 11.0f, 0.5f, 0.25f));
  EXPECT_EQ(CaLinkCandidateCount(2), 10);
  EXPECT_EQ(CaLinkCandidates(2, 10, 1), 10.0f);
  EXPECT_EQ(CaLinkCandidateCount(1), 0);
  EXPECT_FALSE(StoreCaLinkCandidate(3, 1.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace ket
