#include "core/base/run_timers.hpp"

#include <gtest/gtest.h>

#include "core/base/io/io_units.hpp"
#include "core/data/normalisation/cell_content_input.hpp"
#include "core/refinement/lsq_control.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"
#include "tests/core/base/timer_test_clock.hpp"

namespace ket {
namespace {

class RunTimersTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    test::TempDirTest::SetUp();
    test::UseFakeClocks();
    ASSERT_EQ(UnitOpen(60, Path("out.lis"), {}), iostat::kOk);
    OutputUnit = 60;
    TimerStack = {};
    SizeClassCopy = 2;
    TrialSummaryLine = std::string(80, ' ');
    RunState = 0;
    TextConsoleFlag = 0;
  }
  void TearDown() override {
    SetTimerClockSource(nullptr);
    LsqPrintLevel = -1;
    test::TempDirTest::TearDown();
  }
  std::string Listing() {
    FlushAllUnits();
    return test::FileBytes(Path("out.lis"));
  }
};

TEST_F(RunTimersTest, StackReportGivesHoursMinutesSecondsAndTotal) {
  test::fake_cpu = 100.0;
  CPUTIME0();
  test::fake_cpu = 100.0 + 3725.25;
  CPUTIME(std::string_view("solve\0\0", 7), 1);
  EXPECT_EQ(Listing(), "\nsolve CPU Time        1h  2m  5.25s      3725 SecTot\n");
  EXPECT_EQ(TimerStack.depth, 0);

  // 89.5 s: 90 seconds in all, or 1 minute (1.49 rounds down) from structure class 4 on; the
  // summary line follows only at the end of a console run.
  SizeClassCopy = 4;
  RunState = 2;
  TextConsoleFlag = 1;
  TrialSummaryLine = "trial 7  ";
  TrialSummaryLine.resize(80, ' ');
  std::string before = Listing();
  CPUTIME0();
  test::fake_cpu += 89.5;
  CPUTIME("run", 1);
  EXPECT_EQ(Listing().substr(before.size()), "\nrun CPU Time        0h  1m 29.50s         1 MinTot\ntrial 7         1\n");

  // Any other mode leaves the listing alone and sets the message title.
  SizeClassCopy = 1;
  before = Listing();
  CPUTIME0();
  test::fake_cpu += 89.5;
  CPUTIME("run", 0);
  EXPECT_EQ(Listing(), before);
  std::string title = "CPU Time   0h  1m 29.50s        90 SecTot";
  title.resize(kMessageTitleLength, ' ');
  EXPECT_EQ(MessageTitle, title);

  // The summary variant writes the line every time, with one blank kept after it.
  RunState = 0;
  CPUTIME0();
  CpuTimeWithSummaryLine("x", 1);
  EXPECT_EQ(Listing().substr(before.size()), "\nx CPU Time        0h  0m  0.00s         0 SecTot\ntrial 7          0\n");
}

TEST_F(RunTimersTest, FailedReportLineStillPopsTheStack) {
  RunState = 2;
  TextConsoleFlag = 1;
  OutputUnit = 62;  // not open: the write fails
  CPUTIME0();
  CPUTIME("x", 1);
  EXPECT_EQ(TimerStack.depth, 0);
  OutputUnit = 60;
  EXPECT_EQ(Listing(), "");
}

TEST_F(RunTimersTest, StackLimitsStopTheRun) {
  EXPECT_THROW(CPUTIME("none", 1), RunStopped);
  for (int i = 0; i < kTimerStackSize; ++i) CPUTIME0();
  EXPECT_THROW(CPUTIME0(), RunStopped);
  EXPECT_THROW(XTimeIN(11, "x"), RunStopped);
  EXPECT_THROW(XTimeOUT(0), RunStopped);
}

TEST_F(RunTimersTest, SlotsSumPartialIntervalsAndReportAtPrintLevel) {
  test::fake_cpu = 10.0;
  XTimeIN(3, "S.F.L.S. calculation time");
  for (double interval : {2.0, 3.0}) {
    XTimeINParz(3);
    test::fake_cpu += interval;
    XTimeParz(3, 1);
  }
  EXPECT_FLOAT_EQ(TimerSlots(3).partial_sum, 5.0f);
  EXPECT_EQ(Listing(), "");  // print level -1

  LsqPrintLevel = 0;
  test::fake_cpu += 3600.0 + 61.0;
  XTimeOUT(3);
  const std::string stars = " " + std::string(60, '*') + "\n";
  std::string label = "S.F.L.S. calculation time";
  label.resize(kTimerLabelLength, ' ');
  EXPECT_EQ(Listing(), stars + " " + label + "\n CPU time:   1: 1: 6.000\n" + stars);
}

TEST_F(RunTimersTest, RoutineTimeSinceThePreviousReading) {
  test::fake_cpu = 4.0;
  XTimeINParz(1);
  test::fake_cpu = 6.5;
  RoutineCpuTotal = 0.0f;
  RoutineCpuTime("Sigma2   ");
  EXPECT_EQ(Listing(), "\n Routine: Sigma2       2.5 seconds CPU time\n");
  EXPECT_FLOAT_EQ(RoutineCpuTotal, 2.5f);
  EXPECT_FLOAT_EQ(CurrentCpuTime, 6.5f);
}

TEST_F(RunTimersTest, ElapsedClockTextsChooseTheirUnit) {
  float elapsed = -1.0f;
  std::string text(60, ' ');
  test::fake_ticks = 5;
  ElapsedClockTime(1, elapsed, "run", text);
  EXPECT_EQ(elapsed, 0.0f);
  test::fake_ticks += 61 * 10000;
  ElapsedClockTime(2, elapsed, "run", text);
  EXPECT_NEAR(elapsed, 1.01667f, 1e-5f);
  EXPECT_EQ(text, "Elapsed time in run: 1.0 m." + std::string(33, ' '));
  test::fake_ticks = 5 + 400 * 10000;  // hours from 360 s on
  ElapsedClockTime(2, elapsed, "run", text);
  EXPECT_EQ(text.substr(0, 28), "Elapsed time in run: 0.1 h. ");

  // The B form keeps its own start and counts across a wrap of the tick count.
  test::fake_ticks = kWallTickPeriod - 100000;
  ElapsedClockTimeB(1, elapsed, "", text);
  test::fake_ticks = kWallTickPeriod + 200000;
  std::string b;
  ElapsedClockTimeB(2, elapsed, "ignored", b);
  EXPECT_FLOAT_EQ(elapsed, 30.0f);
  EXPECT_EQ(b, "Elapsed time: 30.0 s." + std::string(59, ' '));
}

TEST_F(RunTimersTest, TimeAndDateTexts) {
  test::fake_date = "Tue Mar  3 09:05:03 2026\n";
  std::string text = "xxxxxxxxxxxxxxxxxx";
  int length = 0;
  TimeText(text, length);
  EXPECT_EQ(text, "At 09:05:03 xxxxxx");
  EXPECT_EQ(length, 12);

  text = "";
  DateText(text, length);
  EXPECT_EQ(text, "Tue Mar  3  2026 at 09:05:03");
  EXPECT_EQ(length, 28);
  text = std::string(40, '#');
  DateText(text, length);
  EXPECT_EQ(text, "Tue Mar  3  2026 at 09:05:03" + std::string(12, ' '));

  int code = 5;
  ClosePlotDevice(code);  // headless: nothing to close, no failure
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace ket
