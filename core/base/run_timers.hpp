// Run timers and clock texts: nested processor-time measurements (CPUTIME0 / CPUTIME), ten named
// timer slots with partial sums, wall-clock elapsed texts, and the time and date texts of run
// headers. One thread; all state is run-wide.
//
// Processor time is the user plus system time of the process (getrusage). The wall clock counts
// ticks of 0.1 ms in a 4-byte integer, so the count wraps after 2^31 ticks (about 59.6 hours);
// an elapsed count is taken modulo 2^31, which is right across one wrap and for any interval
// shorter than the wrap period.
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kTimerSlotCount = 10;
constexpr int kTimerLabelLength = 40;
constexpr int kTimerStackSize = 10;
constexpr int kWallTicksPerSecond = 10000;
constexpr long long kWallTickPeriod = 2147483648LL;  // 2^31 ticks

struct TimerSlot {
  float start = 0.0f;          // processor time at XTimeIN
  float partial_start = 0.0f;  // processor time at the last XTimeINParz
  float partial_sum = 0.0f;    // processor seconds over the partial intervals since XTimeIN
  std::string label = std::string(kTimerLabelLength, ' ');
};

struct TimerStackRecord {
  int depth = 0;  // open measurements; the main program and the window layer also set it
  FixedArray<float, kTimerStackSize> entries;  // processor time at each open CPUTIME0, 1 outermost
};

extern FixedArray<TimerSlot, kTimerSlotCount> TimerSlots;
extern TimerStackRecord TimerStack;
// The latest processor-time reading taken by any timer operation.
extern float CurrentCpuTime;
// Start ticks of ElapsedClockTime and ElapsedClockTimeB.
extern int ElapsedStartTick;
extern int ElapsedStartTickB;
// Sum of the times reported by RoutineCpuTime.
extern float RoutineCpuTotal;
// Read here, set by the direct-methods trial writers: the 80-character trial summary line. (The
// size class that chooses seconds or minutes is the data job's SizeClassCopy.)
extern std::string TrialSummaryLine;

// The clocks behind every timer. Tests may replace them; nullptr restores the system's.
struct TimerClockSource {
  double (*processor_seconds)();            // user + system seconds, negative when unavailable
  long long (*wall_ticks)();                // ticks of 0.1 ms from any fixed start
  void (*date_text)(std::string& text);     // the 26-character local date text
};
void SetTimerClockSource(const TimerClockSource* source);

// Processor seconds now (not stored anywhere).
double ProcessorSeconds();
// Wall-clock ticks now, reduced modulo 2^31.
int WallClockTicks();
// Ticks from start to now across at most one wrap of the count.
int ElapsedTicks(int start, int now);

void XTimeIN(int slot, std::string_view label);
void XTimeINParz(int slot);
void XTimeParz(int slot, int mode);
void XTimeOUT(int slot);
void CPUTIME0();
void CPUTIME(std::string_view label, int mode);
void CpuTimeWithSummaryLine(std::string_view label, int mode);
void RoutineCpuTime(std::string_view name);
// mode 1 starts the clock; any other mode sets elapsed and text (text keeps its length, 80 when
// it has none).
void ElapsedClockTime(int mode, float& elapsed, std::string_view label, std::string& text);
void ElapsedClockTimeB(int mode, float& elapsed, std::string_view label, std::string& text);
// "At hh:mm:ss " in positions 1-12 of text (grown to 12 when shorter); length = 12.
void TimeText(std::string& text, int& length);
// "Www Mmm dd  yyyy at hh:mm:ss" over text (at least 28 characters); length = 28 as a rule.
void DateText(std::string& text, int& length);
// Sends plot command 0 (close the window and leave the window loop); code = 0.
void ClosePlotDevice(int& code);

// The timer slots, the stack, the readings and the summary line back to their start, and the
// system clocks in use again.
void ResetTimerRecords();

}  // namespace ket
