#include "core/base/services/progress_reports.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/bridge.hpp"
#include "tests/core/base/services/recording_window.hpp"

namespace ket {
namespace {

using test::Recorded;
using Requests = std::vector<std::vector<int>>;

class ProgressReports : public ::testing::Test {
 protected:
  test::RecordingWindow window;
};

TEST_F(ProgressReports, ReportProgressDrivesBarAndStatusText) {
  ReportProgress(" ", 5, 10);
  EXPECT_EQ(Recorded.progress, (Requests{{1, 5, 10}}));
  ASSERT_EQ(Recorded.plots.size(), 1u);
  EXPECT_EQ(Recorded.plots[0].code, 86);  // events pumped at the end

  Recorded = {};
  ReportProgress("Phasing", 0, 0);
  EXPECT_EQ(Recorded.progress, (Requests{{3, 0, 0}, {4, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(Recorded.progress_texts, (std::vector<std::string>{" ", "Phasing", " "}));

  // A final message: hide the bar and show the text, nothing more.
  Recorded = {};
  ReportProgress(" ERROR !!! Check output and edit .ket file", 0, -1);
  EXPECT_EQ(Recorded.progress, (Requests{{3, 0, 0}, {4, 0, 0}}));
  EXPECT_EQ(Recorded.progress_texts[1], " ERROR !!! Check output and edit .ket file");

  Recorded = {};
  ReportProgress(std::string(300, 's'), 12, 10);
  EXPECT_EQ(ProgressStatusText, std::string(120, 's'));
  EXPECT_EQ(Recorded.progress_texts[0], std::string(120, 's'));

  Recorded = {};
  GraphicsEnabled = 0;
  ReportProgress("x", 1, 2);
  SetProgressText("x");
  ClearProgressText();
  EXPECT_TRUE(Recorded.progress.empty());
  EXPECT_TRUE(Recorded.plots.empty());
}

TEST_F(ProgressReports, RunStatusOnlyWhileAWindowIsOpen) {
  for (int state : {0, -1}) {
    GuiSessionState = state;
    SetRunStatus(0, "x");
  }
  EXPECT_TRUE(Recorded.run_status.empty());

  GuiSessionState = 1;
  SetRunStatus(0, "ignored");
  EXPECT_EQ(RunToolbarShown, 1);
  SetRunStatus(1, std::string(800, 'r'));
  SetRunStatus(2, "nothing");
  SetRunStatus(-1, "");
  EXPECT_EQ(RunToolbarShown, 0);
  EXPECT_EQ(Recorded.run_status, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(Recorded.run_status_texts[1], std::string(779, 'r'));

  // A substructure procedure always returns to the main toolbar.
  SolveTarget = 1;
  RunToolbarShown = 1;
  SetRunStatus(0, "x");
  EXPECT_EQ(Recorded.run_status.back(), 2);
  EXPECT_EQ(RunToolbarShown, 0);
}

}  // namespace
}  // namespace ket
