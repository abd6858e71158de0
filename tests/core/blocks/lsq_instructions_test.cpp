#include "core/blocks/lsq_instructions.hpp"

#include <gtest/gtest.h>

namespace ket {
namespace {

TEST(LsqInstructionLists, UserListIsReleasedThroughItsLinesOnly) {
  LsqUserInstructionCount = 2;
  int mode = 1;
  AllocLsqStuff12ByUser(mode);
  LsqUserInstructionKeys(2) = 17;
  LsqUserInstructionLines(1) = "fix x";
  AllocLsqStuff12ByUser(mode);
  EXPECT_EQ(LsqUserInstructionKeys(2), 17);  // the keys are the callers' to fill
  EXPECT_EQ(LsqUserInstructionLines(1).find_first_not_of(' '), std::string::npos);

  LsqUserInstructionLines.deallocate();
  mode = 2;
  AllocLsqStuff12ByUser(mode);
  EXPECT_TRUE(LsqUserInstructionKeys.allocated());
  LsqUserInstructionKeys.deallocate();
  LsqUserInstructionCount = -1;
}

TEST(LsqInstructionLists, CurrentListAndParsedTablesStartCleared) {
  LsqInstructionCount = -1;
  int mode = 1;
  AllocLsqStuff12(mode);
  EXPECT_TRUE(LsqInstructionLines.allocated());
  EXPECT_EQ(LsqInstructionLines.size(), 0);
  LsqParsedInstructionCount = 3;
  AllocLsqStuff12RT(mode);
  EXPECT_EQ(RtParamCodes.size(1), 15);
  EXPECT_EQ(RtEntryCodes.size(1), 4);
  EXPECT_EQ(RtTriples.size(2), 3);
  RtValue(3) = 0.0001f;
  RtAtomText(2) = "c1 c2";
  AllocLsqStuff12RT(mode);
  EXPECT_EQ(RtValue(3), 0.0f);
  EXPECT_EQ(RtAtomText(2).find_first_not_of(' '), std::string::npos);
  mode = 2;
  AllocLsqStuff12RT(mode);
  AllocLsqStuff12(mode);
  EXPECT_FALSE(RtEntryAux.allocated());
  EXPECT_FALSE(LsqInstructionKeys.allocated());
}

}  // namespace
}  // namespace ket
