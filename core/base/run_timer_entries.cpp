#include "core/base/run_timer_entries.hpp"

#include <algorithm>

#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/run_timers.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

Array<RunTimerEntry> RunTimers;
int TimerCount = 0;
bool TimersEnabled = false;
float TimeMark = 0.0f;

namespace {

float CpuNow() { return static_cast<float>(ProcessorSeconds()); }

}  // namespace

void InitRunTimers(int n, std::optional<std::span<const std::string>> descriptions, int length) {
  TimerCount = n;
  if (RunTimers.allocated()) FatalStop("RunTimers Allocation Error");
  RunTimers.allocate(std::max(n, 0));
  for (int i = 1; i <= n; ++i) {
    RunTimerEntry& t = RunTimers(i);
    t.totalTime = 0.0f;
    t.callCount = 0;
    t.running = 0;
    t.inSummary = true;
    if (descriptions) {
      const std::string& given = (*descriptions)[static_cast<std::size_t>(i - 1)];
      t.description = FitText(given.substr(0, static_cast<std::size_t>(std::max(length, 0))), kTimerDescriptionLength);
    } else {
      t.description = FitText("step n." + FormatInteger(i), kTimerDescriptionLength);
    }
  }
  TimeMark = CpuNow();
}

void ToggleRunTimer(int i) {
  if (!TimersEnabled) return;
  RunTimerEntry& t = RunTimers(i);
  if (t.running == 0) {
    t.startTime = CpuNow();
    t.running = 1;
  } else {
    t.stopTime = CpuNow();
    t.callCount += 1;
    t.running = 0;
    t.totalTime += t.stopTime - t.startTime;
  }
}

void GetTimer(int i, RunTimerEntry& out) {
  if (!TimersEnabled) return;
  RunTimerEntry& t = RunTimers(i);
  t.meanTime = t.totalTime / static_cast<float>(t.callCount);
  out = t;
}

void SetTimerTag(int i, bool value) { RunTimers(i).inSummary = value; }

void PrintTimeSummary(std::optional<int> unit) {
  if (!TimersEnabled || !RunTimers.allocated()) return;
  if (std::none_of(RunTimers.begin(), RunTimers.end(), [](const RunTimerEntry& t) { return t.inSummary; })) return;
  const int out = unit.value_or(6);
  UnitWriteLine(out, "");
  UnitWriteLine(out, "Summary of times");
  int longest = 0;
  for (const RunTimerEntry& t : RunTimers) longest = std::max(longest, TextLengthTrimmed(t.description));
  for (int i = 1; i <= TimerCount; ++i) {
    const RunTimerEntry& t = RunTimers(i);
    if (!t.inSummary) continue;
    std::string hms;
    FormatHMS(t.totalTime, hms);
    UnitWriteLine(out, FitText(t.description.substr(0, static_cast<std::size_t>(longest)),
                              static_cast<std::size_t>(longest)) +
                           ": " + TrimmedText(hms));
  }
}

void FormatHMS(float seconds, std::string& out) {
  const int t = static_cast<int>(seconds);
  const int h = t / 3600;
  const int m = (t % 3600) / 60;
  const int s = t - 3600 * h - 60 * m;
  out = FitText(FormatInteger(h) + "h " + FormatInteger(m) + "m " + FormatInteger(s) + "s ", kTimerDescriptionLength);
}

void SetTimeMark() { TimeMark = CpuNow(); }

float ElapsedSinceMark() { return CpuNow() - TimeMark; }

void FreeRunTimers() {
  if (RunTimers.allocated()) RunTimers.deallocate();
}

namespace {
const StartValue kStartValues[] = {RunTimers, TimerCount, TimersEnabled, TimeMark};
}  // namespace

void ResetRunTimers() { RestoreStartValues(kStartValues); }

}  // namespace ket
