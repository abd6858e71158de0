#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/element_table.hpp"
#include "core/base/species_scattering.hpp"
#include "core/base/riflessi.hpp"
#include "core/base/riflessi_new.hpp"
#include "core/base/run_parameters.hpp"
#include "core/base/fortran_format.hpp"
#include "core/data/data_job.hpp"
#include "core/data/data_directives.hpp"
#include "core/data/mtz_file.hpp"
#include "core/run/directives.hpp"
#include "core/run/run_globals.hpp"
#include "core/run/run_state_init.hpp"
#include "tests/core/data/mtz_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class MtzDataJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_xen_ = XenFilePath;
    XenFilePath = std::string(KET_FILES_DIR) + "/Ket.xen";
    ReadElementTable(XenFilePath);
    WorkFileNames(1) = dir_.File("pep.bin");
  }
  void TearDown() override {
    XenFilePath = saved_xen_;
    ReleaseElementTable();
    ClearJobList();
    int release = 2;
    AllocRiflessi(release);
    AllocRiflessiNew(release);
  }
  std::string Run(const std::vector<std::string>& lines, int& status) {
    ClearJobList();
    JobList.count = 1;
    JobList.codes(1) = job_code::kData;
    JobList.line_counts(1) = static_cast<int>(lines.size());
    JobList.cursor = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) SubDirectiveStore(static_cast<int>(i) + 1) = lines[i];
    test::ListingCapture listing;
    status = 0;
    ReadDataJob(status);
    return listing.Text();
  }
  test::MtzState state_;
  test::ScratchDirectory dir_;
  std::string saved_xen_;
};

TEST_F(MtzDataJobTest, MtzAndHklInputGiveTheSameSummaries) {
  int status = 0;
  const std::string mtz_listing =
      Run({"mtz " + test::kMtz5e5z, "lab H K L FP SIGFP", "cont c 40 h 60 n 10 o 12"}, status);
  EXPECT_GE(status, 0) << mtz_listing;
  EXPECT_EQ(nrefl, 403);  // 441 records, 38 without amplitude

  // The same amplitudes as a reflection file with the file's cell and group.
  const std::string hkl = dir_.File("pep.hkl");
  {
    std::ofstream out(hkl);
    MtzFileColumns.FileName = test::kMtz5e5z;
    for (int c = 1; c <= kMtzColumnSlots; ++c) MtzColumnLabels(c).clear();
    const char* labels[5] = {"H", "K", "L", "FP", "SIGFP"};
    for (int c = 1; c <= 5; ++c) MtzColumnLabels(c) = labels[c - 1];
    MtzLabelsPreset = 1;
    CellRecord cell;
    int known = 1, symmetry = 1, open_status = 0;
    OpenMTZInput(1, cell, known, symmetry, open_status);
    OpenMTZInput(2, cell, known, symmetry, open_status);
    while (true) {
      int missing = 0, h = 0, k = 0, l = 0;
      bool end = false;
      ReadMTZReflection(missing, h, k, l, end);
      if (end) break;
      if (missing == 0) out << FormatText("(3I4,2F12.5)", {h, k, l, MtzSelectedValues(1), MtzSelectedValues(2)}) << "\n";
    }
    OpenMTZInput(3, cell, known, symmetry, open_status);
  }
  DirectivePath.clear();  // "mtz" left the MTZ file's directory there
  const std::string hkl_listing = Run({"cell 9.643 9.609 19.029 90 101.224 90", "spac p 1 21 1", "fobs", "form (3i4,2f12.5)", "refl " + hkl,
                                       "cont c 40 h 60 n 10 o 12"},
                                      status);
  EXPECT_GE(status, 0) << hkl_listing;
  EXPECT_EQ(nrefl, 403);
  auto summary = [](const std::string& text) {
    const std::size_t from = text.find("input Fobs reflections");
    const std::size_t to = text.find("% of completeness up to");
    return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from, to - from);
  };
  EXPECT_FALSE(summary(mtz_listing).empty());
  EXPECT_EQ(summary(mtz_listing), summary(hkl_listing));
}

// "addm" adds a second file's reflections whatever the order of the two directives: here the
// intensities of the same file, all of them already present as amplitudes.
TEST_F(MtzDataJobTest, AddedFileAfterThePrimaryOne) {
  int status = 0;
  const std::string listing = Run({"addm " + test::kMtz5e5z, "addl H K L I SIGI", "mtz " + test::kMtz5e5z,
                                   "lab H K L FP SIGFP", "cont c 40 h 60 n 10 o 12"},
                                  status);
  EXPECT_GE(status, 0) << listing;
  EXPECT_EQ(AddedReflectionCount, 0);
  EXPECT_NE(listing.find("403  independent input reflections"), std::string::npos) << listing;
}

}  // namespace
}  // namespace ket
