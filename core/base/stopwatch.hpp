// A self-contained stopwatch: accumulates processor time and, when switched on, wall-clock time
// over any number of start/stop intervals, under a 20-character name. Any number may run at once.
// Its name and chained-step operations are virtual, so a specialised stopwatch can replace them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ket {

constexpr int kStopwatchNameLength = 20;

struct Stopwatch {
  double processor_start = 0.0;  // processor seconds at the last start
  double wall_start = 0.0;       // wall seconds at the last start; after a stop, that interval's length
  double processor_total = 0.0;
  double wall_total = 0.0;
  bool wall_clock = false;       // wall-clock timing on
  std::string name = std::string(kStopwatchNameLength, ' ');

  virtual ~Stopwatch() = default;
  // The name operation that ResetStopwatch calls; a plain stopwatch does SetStopwatchName.
  virtual void SetName(std::string_view text);
  // The two operations of StopwatchChainedStep: the first always, the second when the wall clock
  // is on. A plain stopwatch credits seconds measured elsewhere to its processor total, then to
  // its wall total.
  virtual void ChainedFirst(double argument);
  virtual void ChainedSecond(double argument);
};

void ResetStopwatch(Stopwatch& watch, std::optional<std::string_view> name = std::nullopt);
void SetStopwatchName(Stopwatch& watch, std::string_view name);
void SetStopwatchWallClock(Stopwatch& watch, std::optional<bool> on = std::nullopt);
// Wall-clock seconds now: the 0.1 ms tick count (modulo 2^31) over 10000.
double WallClockSeconds();
void StartStopwatch(Stopwatch& watch);
// Adds the interval since the start; a wall interval across a wrap of the tick count is counted
// through the wrap instead of coming out negative.
void StopStopwatch(Stopwatch& watch);
void StopwatchChainedStep(Stopwatch& watch, double argument);

// "1h 2m 5.500s " for 3725.5 seconds.
std::string HoursMinutesSecondsText(double seconds);
// One line each, no leading blank: "Elapsed time: ..." / "name (elapsed time): ..." and
// "CPU time:     ..." / "name (cpu time):     ...".
void PrintStopwatchWallTime(const Stopwatch& watch, int unit);
void PrintStopwatchCpuTime(const Stopwatch& watch, int unit);
// True, and the stopwatch restarted with the wall clock on, when more than interval seconds have
// passed since its wall start; otherwise false and the stopwatch unchanged.
bool TimerIntervalElapsed(Stopwatch& watch, float interval);

}  // namespace ket
