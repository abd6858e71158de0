#include "core/run/geometry_job.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/services/directive_values.hpp"
#include "core/blocks/atomi.hpp"
#include "core/run/directives.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

// The geometry directive's lines, as the parser stores them, run through the geometry
// calculation: two atoms 1.5 A apart and the mean point between them.
TEST(RunGeometryJob, RunsTheGeometryCalculation) {
  test::UseCell({10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  AllocAtomi(0);
  EnsureAtomCapacity(2);
  AtomLabelText(1) = "O1";
  AtomLabelText(2) = "C1";
  for (int i = 1; i <= 3; ++i) AtomSite(i, 1) = AtomSite(i, 2) = 0.5f;
  AtomSite(1, 2) = 0.65f;
  ClearJobList();
  JobList.count = 1;
  JobList.codes(1) = job_code::kGeometry;
  JobList.line_counts(1) = 2;
  JobList.cursor = 1;
  JobList.line_total = 0;
  SubDirectiveStore(1) = "Atom O1 C1";
  SubDirectiveStore(2) = "PM";
  int status = 7;
  const auto lines = test::CaptureListing([&] { RunGeometryJob(status); });
  EXPECT_EQ(status, 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Geometry  calculations"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "        0.57500   0.50000   0.50000"), lines.end());
  EXPECT_EQ(lines.back(), " " + std::string(78, '-'));
  EXPECT_EQ(JobList.line_total, 2);
}

}  // namespace
}  // namespace ket
