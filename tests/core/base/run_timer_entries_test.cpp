#include "core/base/run_timer_entries.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "tests/core/crystal/space_group_record_test_support.hpp"
#include "tests/core/base/services/stop_capture.hpp"
#include "tests/core/base/timer_test_clock.hpp"

namespace ket {
namespace {

using testing_support::CapturedLines;

class RunTimerEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseFakeClocks();
    TimersEnabled = true;
  }
};

TEST_F(RunTimerEntries, TogglesAccumulateCompletedIntervals) {
  InitRunTimers(3);
  EXPECT_EQ(RunTimers(3).description, std::string("step n.3") + std::string(72, ' '));
  test::fake_cpu = 10.0;
  ToggleRunTimer(2);
  test::fake_cpu = 11.5;
  ToggleRunTimer(2);
  test::fake_cpu = 12.0;
  ToggleRunTimer(2);  // a new interval: total and count stay
  RunTimerEntry copy;
  GetTimer(2, copy);
  EXPECT_FLOAT_EQ(copy.totalTime, 1.5f);
  EXPECT_EQ(copy.callCount, 1);
  EXPECT_EQ(copy.running, 1);
  EXPECT_FLOAT_EQ(copy.meanTime, 1.5f);
  GetTimer(1, copy);  // never stopped: 0 / 0, copied all the same
  EXPECT_TRUE(std::isnan(copy.meanTime));
  test::fake_cpu = 20.0;
  EXPECT_FLOAT_EQ(ElapsedSinceMark(), 20.0f);
  SetTimeMark();
  test::fake_cpu = 21.25;
  EXPECT_FLOAT_EQ(ElapsedSinceMark(), 1.25f);
}

TEST_F(RunTimerEntries, DisabledTimersNeitherCountNorPrint) {
  InitRunTimers(1);
  TimersEnabled = false;
  ToggleRunTimer(1);
  EXPECT_EQ(RunTimers(1).running, 0);
  RunTimerEntry copy;
  copy.callCount = 42;
  GetTimer(1, copy);
  EXPECT_EQ(copy.callCount, 42);
  SetTimerTag(1, false);
  EXPECT_FALSE(RunTimers(1).inSummary);
  EXPECT_TRUE(CapturedLines([](int u) { PrintTimeSummary(u); }).empty());
}

TEST_F(RunTimerEntries, SummaryAlignsTheDescriptions) {
  const std::vector<std::string> names = {"Moves", "Cost function calculation", "Hidden"};
  InitRunTimers(3, names, 25);
  RunTimers(1).totalTime = 83.9f;
  RunTimers(2).totalTime = 4000.0f;
  SetTimerTag(3, false);
  const auto lines = CapturedLines([](int u) { PrintTimeSummary(u); });
  const std::vector<std::string> expected = {
      "",
      "Summary of times",
      "Moves                    : 0h 1m 23s",
      "Cost function calculation: 1h 6m 40s",
  };
  EXPECT_EQ(lines, expected);
  SetTimerTag(1, false);
  SetTimerTag(2, false);
  EXPECT_TRUE(CapturedLines([](int u) { PrintTimeSummary(u); }).empty());
}

TEST_F(RunTimerEntries, CreatingTimersTwiceEndsTheRun) {
  InitRunTimers(1);
  const std::string listing = testing_support::OutputOfStop([] { InitRunTimers(1); });
  EXPECT_NE(listing.find("RunTimers Allocation Error"), std::string::npos);
}

TEST(FormatHMS, FractionIsCutOff) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case c : {Case{3723.9f, "1h 2m 3s "}, Case{59.99f, "0h 0m 59s "}, Case{0.0f, "0h 0m 0s "},
                       Case{90061.0f, "25h 1m 1s "}}) {
    std::string out;
    FormatHMS(c.seconds, out);
    ASSERT_EQ(out.size(), 80u);
    EXPECT_EQ(out.substr(0, std::string(c.text).size()), c.text);
    EXPECT_EQ(TextLengthTrimmed(out) + 1, static_cast<int>(std::string(c.text).size()));
  }
}

}  // namespace
}  // namespace ket
