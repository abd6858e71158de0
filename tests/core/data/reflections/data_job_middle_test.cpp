// The data job without a space group: the search on real data, the batch choice and the rest of
// the job with the chosen group; a check keeps the given group.
#include "core/data/reflections/data_job_middle.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/crystal/element_table.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/data_job.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/space_group_search/space_group_choice.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/run/installation_check.hpp"
#include "core/base/services/run_values.hpp"
#include "core/run/run_state_init.hpp"
#include "tests/core/data/reflections/data_job_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class SpaceGroupJobTest : public test::DataJobFixture {
 protected:
  void SetUp() override {
    DataJobFixture::SetUp();
    SymmetryData = SYMMETRY_DATA_TYPE();
  }
  static std::string Symbol() { return TrimmedText(SymmetryData.SpaceGroupSymbol); }
};

const std::string kCuoac = "refl " + std::string(KET_SOURCE_DIR) + "/examples/cuoac/cuoac.hkl";
const std::string kSh2185 = "refl " + std::string(KET_TEST_DATA) + "/space_group_sh2185_subset.hkl";

// Published groups first: the extinction group of each set ranks first, its first space group is
// set up and the job reads, merges and normalises the data in it.
TEST_F(SpaceGroupJobTest, AutomaticSearchChoosesTheExtinctionGroupOfTheData) {
  struct Case {
    std::vector<std::string> lines;
    const char* chosen;   // first group of the best extinction group
    const char* listed;   // the published group, among the groups of that extinction group
  };
  const Case cases[] = {
      {{"cell 13.119483 8.526043 13.803187 90 116.9028 90", "spac auto", "cont c 32 h 64 o 40 cu 8", "fosq", kCuoac},
       "c 1 c 1", "C 1 2/c 1"},
      {{"cell 7.7192 11.0672 20.9366 90 90 90", "cont c 88 h 100 n 4 o 4", "fosq", kSh2185}, "p 21 21 21",
       "P 21 21 21"},
  };
  for (const Case& c : cases) {
    SymmetryData = SYMMETRY_DATA_TYPE();
    Queue(c.lines);
    test::ListingCapture listing;
    int status = 0;
    ReadDataJob(status);
    const std::string out = listing.Text();
    ASSERT_GE(status, 0) << out;
    EXPECT_EQ(Symbol(), c.chosen);
    EXPECT_EQ(SpaceGroupMode, -1);
    EXPECT_EQ(CheckDistribution, 0);
    const std::size_t table = out.find("Automatic Space Group Determination");
    ASSERT_NE(table, std::string::npos) << out;
    EXPECT_NE(out.find(c.listed, table), std::string::npos);
    EXPECT_LT(out.find("SYSTEMATIC ABSENCE EXCEPTIONS"), table);
    EXPECT_LT(out.find("Agreement of equivalent reflections (raw data) per Laue class of the cell:"), table);
    EXPECT_GT(OverallScale, 0.0f);  // the job went on to the Wilson plot
  }
}

// "chec" with a symbol: the distribution is analysed, nothing is chosen and the given group stays.
TEST_F(SpaceGroupJobTest, CheckKeepsTheGivenGroup) {
  Queue({"cell 13.119483 8.526043 13.803187 90 116.9028 90", "spac c 1 2/c 1", "chec", "cont c 32 h 64 o 40 cu 8",
         "fosq", kCuoac});
  test::ListingCapture listing;
  int status = 0;
  ReadDataJob(status);
  const std::string out = listing.Text();
  ASSERT_GE(status, 0) << out;
  EXPECT_NE(out.find("SYSTEMATIC ABSENCE EXCEPTIONS"), std::string::npos);
  EXPECT_EQ(out.find("Automatic Space Group Determination"), std::string::npos);
  EXPECT_EQ(Symbol(), "c 1 2/c 1");
}

// The window's determination job after "spac scan": the choice lists the groups of the best
// candidate, the job returns before reading and leaves the scan flag for the window's action.
TEST_F(SpaceGroupJobTest, WindowJobLeavesAScanPending) {
  Queue({"cell 13.119483 8.526043 13.803187 90 116.9028 90", "spac scan", "cont c 32 h 64 o 40 cu 8", "fosq", kCuoac});
  test::ListingCapture listing;
  int status = 0;
  OpenReflectionWorkFile(status);
  std::string format, model_file;
  int unique = 0, read_count = 0, calc_model = 0, refmac = 0, unknown = 0, sf_files = 0;
  CheckDataDirectives(format, unique, status, model_file, calc_model, refmac, unknown, sf_files);
  ASSERT_GE(status, 0) << listing.Text();
  DetermineSpaceGroupJob(format, read_count, unique, model_file, calc_model, refmac, status);
  CloseReflectionWorkFile();
  EXPECT_GE(status, 0);
  EXPECT_EQ(SpaceGroupScan, 1);
  EXPECT_EQ(SpaceGroupScanCount, 4);  // C 1 c 1, C 1 n 1, C 1 2/c 1, C 1 2/n 1
  EXPECT_EQ(SubDirectiveStore(2), "SpaceGroup C 1 c 1");
  EXPECT_EQ(nrefl, read_count);  // nothing merged: the search's reading only
  SpaceGroupScan = 0;
  SpaceGroupScanCount = 0;
}

}  // namespace
}  // namespace ket
