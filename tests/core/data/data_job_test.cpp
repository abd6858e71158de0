#include "core/data/data_job.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/element_table.hpp"
#include "core/base/riflessi.hpp"
#include "core/base/riflessi_new.hpp"
#include "core/base/run_parameters.hpp"
#include "core/base/species_scattering.hpp"
#include "core/base/species_tables.hpp"
#include "core/data/cell_content_input.hpp"
#include "core/data/data_directives.hpp"
#include "core/data/reflection_merge.hpp"
#include "core/run/directives.hpp"
#include "core/run/run_globals.hpp"
#include "core/run/run_state_init.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class DataJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_spg_ = SpgFilePath;
    saved_xen_ = XenFilePath;
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    XenFilePath = std::string(KET_FILES_DIR) + "/Ket.xen";
    ReadElementTable(XenFilePath);
    dir_ = std::filesystem::temp_directory_path() / ("ket_datajob_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    WorkFileNames(1) = (dir_ / "cuoac.bin").string();
  }
  void TearDown() override {
    SpgFilePath = saved_spg_;
    XenFilePath = saved_xen_;
    ReleaseElementTable();
    ResetDataDirectiveSettings();
    ClearJobList();
    std::filesystem::remove_all(dir_);
    int release = 2;
    AllocRiflessi(release);
    AllocRiflessiNew(release);
  }
  void Queue(const std::vector<std::string>& lines) {
    ClearJobList();
    JobList.count = 1;
    JobList.codes(1) = job_code::kData;
    JobList.line_counts(1) = static_cast<int>(lines.size());
    JobList.cursor = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) SubDirectiveStore(static_cast<int>(i) + 1) = lines[i];
  }
  std::string saved_spg_, saved_xen_;
  std::filesystem::path dir_;
};

TEST_F(DataJobTest, ARealDataSetIsReadMergedAndNormalised) {
  Queue({"cell 13.119483 8.526043 13.803187 90 116.9028 90", "spac c 1 2/c 1", "cont c 32 h 64 o 40 cu 8", "fosq",
         "refl " + std::string(KET_SOURCE_DIR) + "/examples/cuoac/cuoac.hkl", "omit", "rint 0.1"});
  test::ListingCapture listing;
  int status = 0;
  ReadDataJob(status);
  EXPECT_GE(status, 0) << listing.Text();
  EXPECT_EQ(nrefl, 2004);
  EXPECT_NEAR(MergeRint, 2.00021f, 0.002f);
  EXPECT_EQ(SpeciesCount, 4);
  EXPECT_GT(OverallScale, 0.0f);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "cuoac_omit.txt"));
  EXPECT_EQ(JobList.line_total, 7);
}

}  // namespace
}  // namespace ket
