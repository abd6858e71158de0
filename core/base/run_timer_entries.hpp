// Named run timers of the model code: processor time and call counts of the steps of a long
// computation (the simulated annealing), a summary at its end, and the hours-minutes-seconds
// text of its log lines. Processor time comes from the clocks of run_timers.hpp. Timers are
// addressed by index 1..TimerCount; nothing checks the index.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kTimerDescriptionLength = 80;

struct RunTimerEntry {
  float totalTime = 0.0f;  // processor seconds over the completed intervals
  float startTime = 0.0f;
  float stopTime = 0.0f;
  std::string description = std::string(kTimerDescriptionLength, ' ');
  int callCount = 0;       // completed intervals
  float meanTime = 0.0f;   // totalTime / callCount, set by GetTimer
  int running = 0;         // 1 while an interval is open
  bool inSummary = true;   // printed by PrintTimeSummary
};

extern Array<RunTimerEntry> RunTimers;
extern int TimerCount;
// Set by the user of the timers; while false, toggling, reading and printing do nothing.
extern bool TimersEnabled;
// Processor time of the reference point of ElapsedSinceMark.
extern float TimeMark;

// Creates n timers ("step n.1", "step n.2", ... unless descriptions are given) and sets the time
// mark. The timers must not exist already: that ends the run.
void InitRunTimers(int n, std::optional<std::span<const std::string>> descriptions = std::nullopt,
                   int length = kTimerDescriptionLength);
// Starts timer i when it is not running, else stops it and adds the interval.
void ToggleRunTimer(int i);
// A copy of timer i with its mean time per completed interval.
void GetTimer(int i, RunTimerEntry& out);
void SetTimerTag(int i, bool value);
// "Summary of times": one line per timer in the summary, description and total time.
void PrintTimeSummary(std::optional<int> unit = std::nullopt);
// "1h 2m 3s " for 3723.9 seconds (the fraction cut off), blank-padded to 80 characters.
void FormatHMS(float seconds, std::string& out);
void SetTimeMark();
float ElapsedSinceMark();
void FreeRunTimers();

// No timers: RunTimers released, the count, the switch and the mark back to their start.
void ResetRunTimers();

}  // namespace ket
