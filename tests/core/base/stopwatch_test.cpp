#include "core/base/stopwatch.hpp"

#include <gtest/gtest.h>

#include "core/base/io/io_units.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"
#include "tests/core/base/timer_test_clock.hpp"

namespace ket {
namespace {

class StopwatchTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    test::TempDirTest::SetUp();
    test::UseFakeClocks();
  }
};

TEST_F(StopwatchTest, TotalsGrowOverIntervals) {
  Stopwatch watch;
  ResetStopwatch(watch, "a name longer than twenty characters");
  EXPECT_EQ(watch.name, "a name longer than t");
  test::fake_cpu = 1.0;
  test::fake_ticks = 1000000;
  StartStopwatch(watch);  // wall clock off: only processor time
  test::fake_cpu = 2.0;
  test::fake_ticks += 50000;
  StopStopwatch(watch);
  SetStopwatchWallClock(watch);
  EXPECT_TRUE(watch.wall_clock);
  StartStopwatch(watch);
  test::fake_cpu = 4.0;
  test::fake_ticks += 70000;
  StopStopwatch(watch);
  EXPECT_DOUBLE_EQ(watch.processor_total, 3.0);
  EXPECT_DOUBLE_EQ(watch.wall_total, 7.0);
  EXPECT_DOUBLE_EQ(watch.wall_start, 7.0);  // the last interval, not a time of day

  // An interval across the wrap of the tick count still counts forward.
  test::fake_ticks = kWallTickPeriod - 10000;
  StartStopwatch(watch);
  test::fake_ticks = kWallTickPeriod + 20000;
  StopStopwatch(watch);
  EXPECT_NEAR(watch.wall_start, 3.0, 1e-6);

  SetStopwatchWallClock(watch, false);
  StopwatchChainedStep(watch, 2.0);
  EXPECT_DOUBLE_EQ(watch.processor_total, 5.0);
  EXPECT_NEAR(watch.wall_total, 10.0, 1e-6);
}

TEST_F(StopwatchTest, TextsOfTotals) {
  EXPECT_EQ(HoursMinutesSecondsText(3725.5), "1h 2m 5.500s ");
  EXPECT_EQ(HoursMinutesSecondsText(59.9996), "0h 0m 60.000s ");
  EXPECT_EQ(HoursMinutesSecondsText(0.0), "0h 0m 0.000s ");

  ASSERT_EQ(UnitOpen(61, Path("w.lis"), {}), iostat::kOk);
  Stopwatch watch;
  PrintStopwatchCpuTime(watch, 61);
  watch.wall_total = 3725.5;
  PrintStopwatchWallTime(watch, 61);
  SetStopwatchName(watch, "phasing");
  watch.processor_total = 61.0;
  PrintStopwatchCpuTime(watch, 61);
  PrintStopwatchWallTime(watch, 61);
  FlushAllUnits();
  EXPECT_EQ(test::FileBytes(Path("w.lis")),
            "CPU time:     0h 0m 0.000s \n"
            "Elapsed time: 1h 2m 5.500s \n"
            "phasing (cpu time):     0h 1m 1.000s \n"
            "phasing (elapsed time): 1h 2m 5.500s \n");
}

TEST_F(StopwatchTest, IntervalTestMovesTheMarkWhenTheIntervalHasPassed) {
  test::fake_ticks = 100000;  // 10 s
  Stopwatch watch;
  EXPECT_TRUE(TimerIntervalElapsed(watch, 5.0f));  // fresh stopwatch: wall start 0
  EXPECT_TRUE(watch.wall_clock);
  EXPECT_DOUBLE_EQ(watch.wall_start, 10.0);
  test::fake_ticks += 20000;
  EXPECT_FALSE(TimerIntervalElapsed(watch, 5.0f));
  test::fake_ticks += 30000;  // exactly 5 s since the mark: not more than the interval
  EXPECT_FALSE(TimerIntervalElapsed(watch, 5.0f));
  test::fake_ticks += 1;
  EXPECT_TRUE(TimerIntervalElapsed(watch, 5.0f));

  // After a stop the wall start holds the interval length, and the test compares with it.
  Stopwatch stopped;
  stopped.wall_start = 7.0;
  EXPECT_FALSE(TimerIntervalElapsed(stopped, 10.0f));  // 15 - 7 = 8
  EXPECT_TRUE(TimerIntervalElapsed(stopped, 7.5f));
}

// A specialised stopwatch replaces the name and chained-step operations.
struct TaggedStopwatch : Stopwatch {
  int steps = 0;
  void SetName(std::string_view text) override { SetStopwatchName(*this, "tag:" + std::string(text)); }
  void ChainedFirst(double) override { ++steps; }
  void ChainedSecond(double) override { steps += 10; }
};

TEST_F(StopwatchTest, OperationsDispatchOnTheStopwatchType) {
  TaggedStopwatch watch;
  Stopwatch& base = watch;
  ResetStopwatch(base, "x");
  EXPECT_EQ(watch.name, "tag:x               ");
  StopwatchChainedStep(base, 1.0);
  SetStopwatchWallClock(base);
  StopwatchChainedStep(base, 1.0);
  EXPECT_EQ(watch.steps, 12);
}

}  // namespace
}  // namespace ket
