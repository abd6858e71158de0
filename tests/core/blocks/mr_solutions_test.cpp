#include "core/blocks/mr_solutions.hpp"

#include <gtest/gtest.h>

#include "core/replacement/mr_input.hpp"

namespace ket {
namespace {

class FinalSolutionBlock : public ::testing::Test {
 protected:
  static void Call(int mode) { AllocFinalSolution(mode); }
};

TEST_F(FinalSolutionBlock, FieldsAreSizedByModelsAndTheLargestCopyCount) {
  FinalSolutionCount = 2;
  MRModelCount = 2;
  MRModelCopies(2) = 3;
  MRModelCopies(3) = 9;  // beyond the models: not counted
  Call(1);
  ASSERT_EQ(FinalSolution.size(), 2);
  for (const FinalSolutionRecord& r : FinalSolution) {
    EXPECT_EQ(r.Angles.size(1), 3);
    EXPECT_EQ(r.Angles.size(2), 2);
    EXPECT_EQ(r.Angles.size(3), 3);
    EXPECT_EQ(r.Translation.size(), 18);
    EXPECT_EQ(r.TrialNumber.size(1), 2);
    EXPECT_EQ(r.TrialNumber.size(2), 3);
  }
}

TEST_F(FinalSolutionBlock, SecondAllocationOnlyClearsTheArrayFields) {
  FinalSolutionCount = 1;
  MRModelCount = 1;
  Call(1);
  FinalSolution(1).Angles(2, 1, 1) = 0.7f;
  FinalSolution(1).TrialNumber(1, 1) = 5;
  FinalSolution(1).TFom = 12.0f;
  FinalSolutionCount = 4;
  MRModelCount = 3;
  Call(1);
  ASSERT_EQ(FinalSolution.size(), 1);
  EXPECT_EQ(FinalSolution(1).Angles.size(2), 1);
  EXPECT_EQ(FinalSolution(1).Angles(2, 1, 1), 0.0f);
  EXPECT_EQ(FinalSolution(1).TrialNumber(1, 1), 0);
  EXPECT_EQ(FinalSolution(1).TFom, 12.0f);
}

TEST_F(FinalSolutionBlock, NoSolutionsAndNoModels) {
  FinalSolutionCount = 0;
  Call(1);
  EXPECT_TRUE(FinalSolution.allocated());
  EXPECT_EQ(FinalSolution.size(), 0);
  Call(2);
  MRModelCount = 0;
  EXPECT_EQ(MaxModelCopies(), 0);
  MRModelCount = 1;
  MRModelCopies(1) = -2;
  EXPECT_EQ(MaxModelCopies(), 0);
}

}  // namespace
}  // namespace ket
