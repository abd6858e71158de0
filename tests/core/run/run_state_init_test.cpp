#include "core/run/run_state_init.hpp"

#include <gtest/gtest.h>

namespace ket {
namespace {

TEST(RunStateInit, TablesAndStartingValues) {
  InitRunState();
  EXPECT_EQ(SineTable(1), 0.0f);
  EXPECT_NEAR(SineTable(91), 1.0f, 1e-7f);
  EXPECT_NEAR(SineTable(181), 0.0f, 1e-6f);
  EXPECT_NEAR(SineTable(450), 0.9998477f, 1e-6f);  // the cosine of 359 degrees lies at entry 450
  // The digit value of a character is its position in the digit run of the table.
  for (int d = 0; d <= 9; ++d) EXPECT_EQ(NumberReaderCharacters[static_cast<std::size_t>(6 + d)], '0' + d);
  EXPECT_EQ(std::string(NumberReaderCharacters.begin(), NumberReaderCharacters.end()), "() ,*#0123456789+-.");
  EXPECT_EQ(TranslationFractionsWrapped[4], 0.0f);
  EXPECT_EQ(FileUnitTable, (std::array<int, 5>{6, 5, 57, 58, 0}));
  EXPECT_EQ(WorkFileNames(1), "struct");
  EXPECT_EQ(DisplayModeBlock(1), 1);
  EXPECT_EQ(ResidValue, -1.0f);
  EXPECT_EQ(ModelMatchLimit, 0.6f);
  EXPECT_EQ(MinimumWindowWidth, 1020);
  EXPECT_EQ(MinimumWindowHeight, 713);
  ASSERT_TRUE(RunWorkArray.allocated());

  // A window run resets the run settings but keeps what lives for the whole process.
  const int* work = RunWorkArray.data();
  RunRestoreFlag = 1;
  ResidValue = 3.0f;
  InitRunStateForGui(1);
  EXPECT_EQ(RunWorkArray.data(), work);
  EXPECT_EQ(RunRestoreFlag, 1);
  EXPECT_EQ(ResidValue, -1.0f);
  RunRestoreFlag = 0;
}

}  // namespace
}  // namespace ket
