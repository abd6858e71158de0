#include "core/run/run_state_init.hpp"

#include <gtest/gtest.h>

#include "core/blocks/rfac_matrix.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "core/building/annealing_defaults.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/shared_records.hpp"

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

TEST(RunStateInit, DefaultsOfTheSubsystemsAndTheirTables) {
  ExtinctionSymbols(1).clear();
  AnnealingJob = {};
  ObservedDataKind = 2;
  OverallScale = 3.5f;
  PhasingDataKind = 1;
  InitRunState();
  EXPECT_FALSE(TrimmedText(ExtinctionSymbols(1)).empty());  // the space-group tables are filled
  EXPECT_EQ(AnnealingJob.run_count, 10);
  EXPECT_EQ(PackMultiplierH, 1050625);
  EXPECT_EQ(PackMultiplierK, 1025);
  EXPECT_EQ(ObservedDataKind, -1);
  EXPECT_EQ(RadiationCode, -1);
  EXPECT_EQ(OverallScale, -99.0f);  // not normalised until the data job says so
  EXPECT_EQ(ResultOutputSwitch, 1);
  EXPECT_EQ(GridLimits(1), 512);
  EXPECT_EQ(GridLimits(3), 134217728);
  EXPECT_EQ(PhasingDataKind, 0);
  EXPECT_EQ(ExtrapolationResolution, 1.25f);
  EXPECT_EQ(GuiControl.item_kind_codes, (std::array<std::int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(GuiControl.neighbour_distance, 2.0f);
  EXPECT_EQ(WriteFinalModelPdb, 1);

  // A window run starts its trial table empty, with no scores, and sets the annealing defaults
  // again; the recover request of the last run stays.
  int mode = 1;
  TrialSlotCount = 2;
  TrialBlockCount = 1;
  AllocRfacMatrix(mode);
  TrialTable.fill(5.0f);
  AnnealingJob = {};
  RecoverTrialNumber = 4;
  GuiControl.symmetry_on = 1;
  InitRunStateForGui(1);
  EXPECT_EQ(TrialTable(1, 2, 1), 0.0f);
  EXPECT_EQ(TrialTable(2, 2, 1), -9999.9f);
  EXPECT_EQ(TrialTable(3, 1, 1), -9999.9f);
  EXPECT_EQ(TrialTable(8, 1, 1), 0.0f);
  EXPECT_EQ(AnnealingJob.run_count, 10);
  EXPECT_EQ(RecoverTrialNumber, 4);
  EXPECT_EQ(GuiControl.symmetry_on, 0);
  mode = 2;
  AllocRfacMatrix(mode);
  RecoverTrialNumber = 0;
}

}  // namespace
}  // namespace ket
