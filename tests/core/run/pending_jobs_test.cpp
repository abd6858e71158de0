#include "core/run/pending_jobs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

using Ints = std::vector<int>;

// A job list of the given codes and line counts, its lines named "line <n>".
void Fill(const Ints& codes, const Ints& counts) {
  ClearJobList();
  SubDirectiveStore = {};
  for (std::size_t k = 0; k < codes.size(); ++k) {
    ++JobList.count;
    JobList.codes(JobList.count) = codes[k];
    JobList.line_counts(JobList.count) = counts[k];
    for (int l = 0; l < counts[k]; ++l) {
      ++JobList.line_total;
      SubDirectiveStore(JobList.line_total) = "line " + std::to_string(JobList.line_total);
    }
  }
}

Ints Codes() {
  Ints codes;
  for (int k = 1; k <= JobList.count; ++k) codes.push_back(JobList.codes(k));
  return codes;
}

class PendingJobs : public ::testing::Test {
 protected:
  void SetUp() override { GraphicsEnabled = 0; }
  test::ListingCapture listing_;
};

TEST_F(PendingJobs, InsertionAfterAJobKeepsTheOthersAndTheirLines) {
  Fill({23, 4, 27, 30, 7}, {2, 1, 3, 0, 0});
  JobList.cursor = 5;
  int status = 0;
  InsertJobAfter(2, "%gra", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Codes(), (Ints{23, 4, 10, 27, 30, 7}));
  EXPECT_EQ(JobList.line_counts(4), 3);
  EXPECT_EQ(JobList.line_total, 6);
  EXPECT_EQ(JobList.cursor, 5);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(SubDirectiveStore(k), "line " + std::to_string(k));
  EXPECT_FALSE(UnitIsOpen(kSpillUnit));

  // Right before "end": only the end record is spilled and comes back behind the new job.
  Fill({4, 7}, {0, 0});
  InsertJobAfter(1, "%con", status);
  EXPECT_EQ(Codes(), (Ints{4, 8, 7}));
}

TEST_F(PendingJobs, InsertDirectiveAddsLinesToTheCurrentJobUpToFifty) {
  Fill({23, 7}, {49, 0});
  JobList.cursor = 1;
  int added = 0, status = 0;
  InsertDirective(added, "  hkl 1 2 3", 11, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(JobList.line_counts(1), 50);
  EXPECT_EQ(SubDirectiveStore(50), "hkl 1 2 3");
  InsertDirective(added, "hkl 4 5 6", 9, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(JobList.line_total, 50);
  EXPECT_NE(listing_.Text().find(" more than 50 directives generated \n reduce the number of reflections to modify"),
            std::string::npos);
  status = 0;
  InsertDirective(added, "   ", 3, status);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(status, 0);
}

// Lines that a job adds push the pending lines on: each keeps the place in its file where the
// parser read it, and an added line has none.
TEST_F(PendingJobs, SpilledLinesComeBackWithTheirSources) {
  Fill({23, 27, 7}, {1, 2, 0});
  for (int l = 1; l <= 3; ++l) SubDirectiveSources(l) = {"run.ket", 10 + l};
  JobList.cursor = 1;
  JobList.line_total = 1;
  int done = 0, added = 0, status = 0;
  SavePendingJobs(done, status);
  ASSERT_EQ(status, 0);
  InsertDirective(added, "%geometry", 9, status);
  InsertDirective(added, "bond 1", 6, status);
  RestorePendingJobs(added, 1);
  EXPECT_EQ(Codes(), (Ints{23, 30, 27, 7}));
  const std::vector<std::string> lines = {"line 1", "bond 1", "line 2", "line 3"};
  const Ints places = {11, 0, 12, 13};
  for (int l = 1; l <= 4; ++l) {
    EXPECT_EQ(SubDirectiveStore(l), lines[static_cast<std::size_t>(l - 1)]);
    EXPECT_EQ(SubDirectiveSources(l).line, places[static_cast<std::size_t>(l - 1)]) << l;
  }
}

TEST_F(PendingJobs, AMarkerOfNoKeywordStopsTheRun) {
  Fill({7}, {0});
  int added = 0, status = 0;
  EXPECT_THROW(InsertDirective(added, "%xyz", 4, status), RunStopped);
}

TEST_F(PendingJobs, TheSpillRefusesAUnitThatHoldsAnotherFile) {
  const std::string path = ::testing::TempDir() + "ket_spill_other.txt";
  UnitOpenSpec how;
  how.status = "replace";
  ASSERT_EQ(UnitOpen(kSpillUnit, path, how), iostat::kOk);
  ASSERT_EQ(UnitWriteLine(kSpillUnit, "reflections"), iostat::kOk);
  Fill({4, 7}, {0, 0});
  int status = 0;
  InsertJobAfter(1, "%gra", status);
  EXPECT_LT(status, 0);
  EXPECT_EQ(Codes(), (Ints{4, 7}));
  EXPECT_EQ(UnitFileName(kSpillUnit), path);
  EXPECT_NE(listing_.Text().find(" *** error ***  open error on scratch file iscra, code =   12,  channel =   31"),
            std::string::npos);
  EXPECT_NE(listing_.Text().find("Problems managing %gra"), std::string::npos);
  UnitClose(kSpillUnit, true);
}

}  // namespace
}  // namespace ket
