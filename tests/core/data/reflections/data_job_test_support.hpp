// Test support for runs of the data job: the installed space-group list, scattering factors and
// extinction-group table, a scratch directory holding the work files, and a job list holding one
// data job with the given sub-directive lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/crystal/element_table.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/run/directives.hpp"
#include "core/run/installation_check.hpp"
#include "core/base/services/run_values.hpp"
#include "core/run/run_state_init.hpp"

namespace ket::test {

// Makes the job list one data job with the given sub-directive lines, as the parser leaves it.
inline void QueueDataJob(const std::vector<std::string>& lines) {
  ClearJobList();
  JobList.count = 1;
  JobList.codes(1) = job_code::kData;
  JobList.line_counts(1) = static_cast<int>(lines.size());
  JobList.cursor = 1;
  for (std::size_t i = 0; i < lines.size(); ++i) SubDirectiveStore(static_cast<int>(i) + 1) = lines[i];
}

class DataJobFixture : public ::testing::Test {
 protected:
  // work_file: the name of the saved-state file in the scratch directory (the base of the omit and
  // phase files).
  explicit DataJobFixture(std::string work_file = "data.bin") : work_file_(std::move(work_file)) {}
  void SetUp() override {
    SetSyminfoFileName(std::string(KET_FILES_DIR) + "/syminfo.lib");
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    XenFilePath = std::string(KET_FILES_DIR) + "/Ket.xen";
    EgrTablePath = std::string(KET_FILES_DIR) + "/Ket.egr";
    ReadElementTable(XenFilePath);
    dir_ = std::filesystem::temp_directory_path() / ("ket_datajob_" + std::to_string(::getpid()));
    // A directory left by an earlier process of the same number would hold its files.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    WorkFileNames(1) = (dir_ / work_file_).string();
    // Files named after the structure (the starting MTZ file of protein-size data) go there too.
    StructureBaseName = (dir_ / std::filesystem::path(work_file_).stem()).string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Queue(const std::vector<std::string>& lines) { QueueDataJob(lines); }
  std::string work_file_;
  std::filesystem::path dir_;
};

}  // namespace ket::test
