#include "core/base/run_timers.hpp"

#include <cmath>
#include <ctime>
#include <sys/resource.h>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/data/normalisation/normalisation_values.hpp"
#include "core/refinement/lsq_control.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

FixedArray<TimerSlot, kTimerSlotCount> TimerSlots;
TimerStackRecord TimerStack;
float CurrentCpuTime = 0.0f;
int ElapsedStartTick = 0;
int ElapsedStartTickB = 0;
float RoutineCpuTotal = 0.0f;
std::string TrialSummaryLine(80, ' ');

namespace {

double SystemProcessorSeconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1.0;
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

long long SystemWallTicks() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * kWallTicksPerSecond + now.tv_nsec / 100000;
}

const TimerClockSource kSystemClocks{SystemProcessorSeconds, SystemWallTicks, CurrentDateText};
const TimerClockSource* Clocks = &kSystemClocks;

// A processor-time reading, which also becomes the current processor time.
float Now() {
  CurrentCpuTime = static_cast<float>(ProcessorSeconds());
  return CurrentCpuTime;
}

void CheckSlot(int slot, std::string_view operation) {
  if (slot < 1 || slot > kTimerSlotCount) FatalStop(operation);
}

struct HoursMinutesSeconds {
  int hours;
  int minutes;
  float seconds;
};

// Whole hours and minutes of x, the seconds keeping the fraction.
HoursMinutesSeconds SplitTime(float x) {
  const int t = static_cast<int>(x);
  const int r = t % 3600;
  const int s = r % 60;
  return {(t - r) / 3600, (r - s) / 60, static_cast<float>(s) + (x - static_cast<float>(t))};
}

void SlotReport(int slot, float seconds) {
  if (LsqPrintLevel < 0) return;
  const HoursMinutesSeconds t = SplitTime(seconds);
  const std::string stars = " " + std::string(60, '*');
  UnitWriteLine(OutputUnit, stars);
  UnitWriteLine(OutputUnit, " " + TimerSlots(slot).label);
  UnitWriteLine(OutputUnit, " CPU time:" + EditI(t.hours, 4) + ":" + EditI(t.minutes, 2) + ":" + EditF(t.seconds, 6, 3));
  UnitWriteLine(OutputUnit, stars);
}

// The stack report of CPUTIME and CpuTimeWithSummaryLine; summary_always selects the latter.
void StackReport(std::string_view label, int mode, bool summary_always) {
  if (TimerStack.depth < 1) FatalStop("CPUTIME");
  const float start = TimerStack.entries(TimerStack.depth);
  const float e = Now() - start;
  const int total_seconds = static_cast<int>(std::lround(e));
  const int total_minutes = static_cast<int>(std::lround(e / 60.0f));
  const HoursMinutesSeconds t = SplitTime(e);
  const bool in_minutes = SizeClassCopy >= 4;
  const std::string total =
      in_minutes ? EditI(total_minutes, 10) + " MinTot" : EditI(total_seconds, 10) + " SecTot";
  const std::string times = EditI(t.hours, 6) + "h" + EditI(t.minutes, 3) + "m" + EditF(t.seconds, 6, 2) + "s";

  if (mode == 1) {
    std::string name(label);
    ReplaceCharacter(name, '\0', ' ');
    name.resize(static_cast<std::size_t>(TextLengthTrimmed(name)));
    const bool written = UnitWriteLine(OutputUnit, "") == iostat::kOk &&
                         UnitWriteLine(OutputUnit, name + " CPU Time   " + times + total) == iostat::kOk;
    if (written) {
      const std::string summary_total = total.substr(0, 10);
      const int used = TextLengthTrimmed(TrialSummaryLine);
      if (summary_always) {
        UnitWriteLine(OutputUnit, FitText(TrialSummaryLine, static_cast<std::size_t>(used) + 1) + summary_total);
      } else if (RunState == 2 && TextConsoleFlag == 1) {
        UnitWriteLine(OutputUnit, TrialSummaryLine.substr(0, static_cast<std::size_t>(used)) + summary_total);
      }
      FlushStdout();
    }
  } else {
    MessageTitle = FitText("CPU Time" + EditI(t.hours, 4) + "h" + EditI(t.minutes, 3) + "m" +
                              EditF(t.seconds, 6, 2) + "s" + total,
                          kMessageTitleLength);
    FlushStdout();
  }
  --TimerStack.depth;
}

// The elapsed wall time from start in the unit the texts use: hours from 360 s on, minutes from
// 60 s on, else seconds.
float ElapsedInUnit(int start, std::string& unit) {
  float x = static_cast<float>(ElapsedTicks(start, WallClockTicks())) / static_cast<float>(kWallTicksPerSecond);
  if (x > 360.0f) {
    unit = " h.";
    return x / 3600.0f;
  }
  if (x > 60.0f) {
    unit = " m.";
    return x / 60.0f;
  }
  unit = " s.";
  return x;
}

// Both elapsed-time texts: mode 1 starts the clock at start; any other mode gives the time since
// start in its unit, and the text that compose builds from it (text keeps its length, 80 when it
// has none) with its blank runs collapsed.
template <class Compose>
void ElapsedReport(int mode, int& start, float& elapsed, std::string& text, Compose compose) {
  if (mode == 1) {
    start = WallClockTicks();
    elapsed = 0.0f;
    return;
  }
  const std::size_t n = text.empty() ? 80 : text.size();
  std::string unit;
  elapsed = ElapsedInUnit(start, unit);
  text = compose(elapsed, unit, n);
  CollapseDoubleBlanks(text);
}

}  // namespace

void SetTimerClockSource(const TimerClockSource* source) { Clocks = source ? source : &kSystemClocks; }

double ProcessorSeconds() { return Clocks->processor_seconds(); }

int WallClockTicks() { return static_cast<int>(((Clocks->wall_ticks() % kWallTickPeriod) + kWallTickPeriod) % kWallTickPeriod); }

int ElapsedTicks(int start, int now) {
  return static_cast<int>((static_cast<long long>(now) - start + kWallTickPeriod) % kWallTickPeriod);
}

void XTimeIN(int slot, std::string_view label) {
  CheckSlot(slot, "XTimeIN");
  TimerSlot& s = TimerSlots(slot);
  s.start = Now();
  s.partial_sum = 0.0f;
  s.label = FitText(label, kTimerLabelLength);
}

void XTimeINParz(int slot) {
  CheckSlot(slot, "XTimeINParz");
  TimerSlots(slot).partial_start = Now();
}

void XTimeParz(int slot, int mode) {
  CheckSlot(slot, "XTimeParz");
  TimerSlot& s = TimerSlots(slot);
  s.partial_sum += Now() - s.partial_start;
  if (mode == 1) SlotReport(slot, s.partial_sum);
}

void XTimeOUT(int slot) {
  CheckSlot(slot, "XTimeOUT");
  SlotReport(slot, Now() - TimerSlots(slot).start);
}

void CPUTIME0() {
  if (TimerStack.depth >= kTimerStackSize) FatalStop("CPUTIME0");
  if (TimerStack.depth < 0) TimerStack.depth = 0;
  ++TimerStack.depth;
  TimerStack.entries(TimerStack.depth) = Now();
}

void CPUTIME(std::string_view label, int mode) { StackReport(label, mode, false); }

void CpuTimeWithSummaryLine(std::string_view label, int mode) { StackReport(label, mode, true); }

void RoutineCpuTime(std::string_view name) {
  const float previous = CurrentCpuTime;
  const float now = Now();
  if (now < 0.0f) return;
  const float d = now - previous;
  std::string routine(name);
  routine.resize(static_cast<std::size_t>(TextLengthTrimmed(routine)));
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, " Routine: " + routine + EditF(d, 10, 1) + " seconds CPU time");
  RoutineCpuTotal += d;
}

void ElapsedClockTime(int mode, float& elapsed, std::string_view label, std::string& text) {
  ElapsedReport(mode, ElapsedStartTick, elapsed, text, [&](float x, const std::string& unit, std::size_t n) {
    const std::string head = FitText("Elapsed time in " + std::string(label), n);
    const std::size_t c = static_cast<std::size_t>(TextLengthTrimmed(head));
    return FitText(head.substr(0, c) + ": " + EditF(x, 15, 1) + unit, n);
  });
}

void ElapsedClockTimeB(int mode, float& elapsed, std::string_view /*label*/, std::string& text) {
  ElapsedReport(mode, ElapsedStartTickB, elapsed, text, [](float x, const std::string& unit, std::size_t n) {
    return FitText("Elapsed time: " + EditF(x, 18, 1) + unit, n);
  });
}

void TimeText(std::string& text, int& length) {
  std::string clock(26, ' ');
  Clocks->date_text(clock);
  if (text.size() < 12) text.resize(12, ' ');
  text.replace(0, 12, "At " + clock.substr(11, 8) + " ");
  length = 12;
}

void DateText(std::string& text, int& length) {
  std::string clock(26, ' ');
  Clocks->date_text(clock);
  if (text.size() < 28) text.resize(28, ' ');
  std::fill(text.begin(), text.end(), ' ');
  text.replace(0, 11, clock, 0, 11);
  text.replace(11, 5, clock, 19, 5);
  int a = 0;
  TidyText(text, a);
  if (a < 0) a = 0;
  if (text.size() < static_cast<std::size_t>(a) + 12) text.resize(static_cast<std::size_t>(a) + 12, ' ');
  text.replace(static_cast<std::size_t>(a) + 1, 2, "at");
  text.replace(static_cast<std::size_t>(a) + 4, 8, clock, 11, 8);
  length = a + 12;
}

void ClosePlotDevice(int& code) {
  code = 0;
  int count = -1;
  SendPlotCommand(count, code, " ", 1, 1);
}

namespace {
const StartValue kStartValues[] = {TimerSlots,        TimerStack,      CurrentCpuTime,   ElapsedStartTick,
                                   ElapsedStartTickB, RoutineCpuTotal, TrialSummaryLine, Clocks};
}  // namespace

void ResetTimerRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
