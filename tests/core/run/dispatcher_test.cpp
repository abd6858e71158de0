// The job table and the dispatcher's status machine, with fake jobs in place of real ones.
#include "core/run/dispatcher.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/run/directives.hpp"
#include "core/run/geometry_job.hpp"
#include "core/run/main_program.hpp"
#include "core/base/text/text.hpp"
#include "tests/core/run/parser_fixture.hpp"

namespace ket {
namespace {

std::vector<int> g_ran;
int g_lines_seen = 0;

void FakeData(int& status, int&) {
  g_ran.push_back(job_code::kData);
  status = 99;
}
void FakePhase(int& status, int&) {
  g_ran.push_back(job_code::kPhase);
  status = 0;
}
void FakeGraphics(int& status, int&) {
  g_ran.push_back(job_code::kGraphics);
  status = 0;
}
void FakeFail(int& status, int&) {
  g_ran.push_back(job_code::kInvariants);
  status = -1;
}
// Reads its own lines as a job must: the line counter moves over them.
void FakeReader(int&, int&) {
  g_ran.push_back(job_code::kGeometry);
  g_lines_seen = JobList.line_total;
  JobList.line_total += JobList.line_counts(JobList.cursor);
}

class DispatcherTest : public test::ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    g_ran.clear();
    g_lines_seen = 0;
  }
  static void Fake(int code, JobOperation op) { ReplaceJobEntry(code, {JobKind::kReal, op}); }
  void Queue(const std::vector<std::pair<int, int>>& jobs) {
    ClearJobList();
    for (auto [code, lines] : jobs) {
      ++JobList.count;
      JobList.codes(JobList.count) = code;
      JobList.line_counts(JobList.count) = lines;
    }
  }
};

TEST_F(DispatcherTest, OneTableFromCodeToJob) {
  const struct {
    int code;
    JobKind kind;
  } cases[] = {
      {job_code::kEnd, JobKind::kReal},        {29, JobKind::kEmpty},  // hydrogen runs nothing, by design
      {job_code::kGeometry, JobKind::kReal},   {job_code::kContinue, JobKind::kReal},
      {job_code::kStructure, JobKind::kReal},  {job_code::kData, JobKind::kReal},
      {job_code::kPhase, JobKind::kNotYetBuilt}, {job_code::kGraphics, JobKind::kNotYetBuilt},
      {job_code::kImport, JobKind::kReal},     {57, JobKind::kNotYetBuilt},
      {17, JobKind::kEmpty},                   {job_code::kCuda, JobKind::kEmpty},
      {49, JobKind::kEmpty},                   {job_code::kNormal, JobKind::kEmpty},
      {0, JobKind::kEmpty},                    {81, JobKind::kEmpty},
  };
  for (const auto& c : cases) EXPECT_EQ(JobTableEntry(c.code).kind, c.kind) << "code " << c.code;
}

TEST_F(DispatcherTest, DataJobHandsBackThenTheListGoesOn) {
  Fake(job_code::kData, FakeData);
  Fake(job_code::kPhase, FakePhase);
  Queue({{job_code::kData, 0}, {job_code::kPhase, 0}, {job_code::kEnd, 0}});
  int done = 5, status = 5;
  RunJobList(done, status);
  EXPECT_EQ(status, 99);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(JobList.cursor, 1);
  RunJobList(done, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(g_ran, (std::vector<int>{job_code::kData, job_code::kPhase}));
}

TEST_F(DispatcherTest, NegativeStatusDropsTheRest) {
  Fake(job_code::kInvariants, FakeFail);
  Fake(job_code::kPhase, FakePhase);
  Queue({{job_code::kInvariants, 0}, {job_code::kPhase, 0}, {job_code::kEnd, 0}});
  int done = 0, status = 0;
  RunJobList(done, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(JobList.cursor, JobList.count);
  EXPECT_EQ(g_ran, std::vector<int>{job_code::kInvariants});
  RunJobList(done, status);  // nothing is left: the end of the list counts as the end
  EXPECT_EQ(done, 1);
  EXPECT_EQ(g_ran.size(), 1u);
}

TEST_F(DispatcherTest, JobsNotBuiltFailLoudly) {
  Queue({{job_code::kPhase, 0}, {job_code::kEnd, 0}});
  int done = 0, status = 0;
  RunJobList(done, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(listing_.Text().find("Job %phase is not available in this build"), std::string::npos) << listing_.Text();
}

TEST_F(DispatcherTest, ParseTimeCodesFail) {
  Queue({{job_code::kContinue, 0}, {job_code::kEnd, 0}});
  int done = 0, status = 0;
  RunJobList(done, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(listing_.Text().find("%continue cannot be run as a job"), std::string::npos);
}

TEST_F(DispatcherTest, JobsThatReadNothingStillPassTheirLines) {
  Fake(job_code::kGeometry, FakeReader);
  Queue({{28, 2}, {29, 1}, {job_code::kGeometry, 3}, {job_code::kEnd, 0}});
  JobList.line_total = 0;
  int done = 0, status = 0;
  RunJobList(done, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(g_lines_seen, 3);  // its lines start after the three of changelab and hydrogen
}

TEST_F(DispatcherTest, ParseRunLoopEndsOnEnd) {
  Fake(job_code::kData, FakeData);
  Fake(job_code::kPhase, FakePhase);
  Fake(job_code::kGraphics, FakeGraphics);
  std::string file = File("loop.ket", {"%structure loop", "%data", " cell 1 2 3 90 90 90", "%phase", "%end"});
  int status = 0;
  RunParseLoop(file, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(file.empty());  // the list is done
  // The parser put the graphics job after the phase job.
  EXPECT_EQ(g_ran, (std::vector<int>{job_code::kData, job_code::kPhase, job_code::kGraphics}));
  EXPECT_EQ(StructureBaseName, "loop");
}

TEST_F(DispatcherTest, GeometryJobHandsItsLinesToTheCalculation) {
  Queue({{job_code::kData, 1}, {job_code::kGeometry, 2}});
  SubDirectiveStore(1) = "cell 1 2 3";
  SubDirectiveStore(2) = "   ATOM C1 C2";
  SubDirectiveStore(3) = "Limit 3.0";
  JobList.cursor = 2;
  JobList.line_total = 1;
  static std::vector<std::string> seen;
  seen.clear();
  auto record = [](int mode, int unit, int& status, int) {
    EXPECT_EQ(mode, 0);
    std::string line;
    while (UnitReadLine(unit, line) == iostat::kOk) seen.push_back(TrimmedText(line));
    status = 0;
  };
  int status = 7;
  RunGeometryJobWith(status, record);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"atom c1 c2", "limit 3.0", "end"}));
  EXPECT_EQ(JobList.line_total, 3);
}

}  // namespace
}  // namespace ket
