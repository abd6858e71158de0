#include "core/run/job_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ket {
namespace {

TEST(JobRecords, EachJobGetsItsOwnLines) {
  JOB_LIST_TYPE jobs;
  const int codes[] = {23, 54, 27, 54, 7};
  const int counts[] = {2, 1, 0, 1, 0};
  for (int k = 1; k <= 5; ++k) {
    jobs.codes(k) = codes[k - 1];
    jobs.line_counts(k) = counts[k - 1];
  }
  const std::vector<std::string> store{"cell 1 2 3", "spacegroup p 1", "Temperature 300", "steps 5"};
  BuildJobRecords(5, jobs, store);
  ASSERT_EQ(JobRecordCount(), 5);
  EXPECT_EQ(JobRecord(2).lines, std::vector<std::string>{"Temperature 300"});
  EXPECT_TRUE(JobRecord(3).lines.empty());
  EXPECT_EQ(FindJobByKeyword("SANNEL  "), 2);  // the first of two
  EXPECT_EQ(FindJobByKeyword("phase"), 0);
  EXPECT_TRUE(JobHasSubdirective("sannel", "tempXX"));
  EXPECT_FALSE(JobHasSubdirective("sannel", "steps"));  // only the first sannel job is looked at
  EXPECT_FALSE(JobHasSubdirective("lsq", "cell"));
  EXPECT_FALSE(JobHasSubdirective("phase", "cell"));
  EXPECT_TRUE(AnyJobHasSubdirective("spac"));
  EXPECT_FALSE(AnyJobHasSubdirective("mode"));

  BuildJobRecords(0, jobs, store);
  EXPECT_EQ(JobRecordCount(), 0);
  EXPECT_TRUE(JobRecordsAllocated);
  EXPECT_EQ(FindJobByKeyword("data"), 0);
}

}  // namespace
}  // namespace ket
