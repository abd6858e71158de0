#include "core/base/stopwatch.hpp"

#include "core/base/io/io_units.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/run_timers.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

constexpr double kWallPeriodSeconds = static_cast<double>(kWallTickPeriod) / kWallTicksPerSecond;

// Wall seconds from start to now; a negative difference means the tick count wrapped between.
double WallSecondsSince(double start) {
  const double d = WallClockSeconds() - start;
  return d < 0.0 ? d + kWallPeriodSeconds : d;
}

void PrintTotal(const Stopwatch& watch, int unit, double total, std::string_view unnamed, std::string_view named) {
  const std::string head =
      TextLengthTrimmed(watch.name) == 0 ? std::string(unnamed) : TrimmedText(watch.name) + std::string(named);
  UnitWriteLine(unit, head + HoursMinutesSecondsText(total));
}

}  // namespace

void Stopwatch::SetName(std::string_view text) { SetStopwatchName(*this, text); }

void Stopwatch::ChainedFirst(double argument) { processor_total += argument; }

void Stopwatch::ChainedSecond(double argument) { wall_total += argument; }

void ResetStopwatch(Stopwatch& watch, std::optional<std::string_view> name) {
  watch.processor_start = watch.wall_start = watch.processor_total = watch.wall_total = 0.0;
  if (name) watch.SetName(*name);
}

void SetStopwatchName(Stopwatch& watch, std::string_view name) {
  watch.name = std::string(name.substr(0, std::min<std::size_t>(name.size(), kStopwatchNameLength)));
  watch.name.resize(kStopwatchNameLength, ' ');
}

void SetStopwatchWallClock(Stopwatch& watch, std::optional<bool> on) { watch.wall_clock = on.value_or(true); }

double WallClockSeconds() { return static_cast<double>(WallClockTicks()) / kWallTicksPerSecond; }

void StartStopwatch(Stopwatch& watch) {
  watch.processor_start = ProcessorSeconds();
  if (watch.wall_clock) watch.wall_start = WallClockSeconds();
}

void StopStopwatch(Stopwatch& watch) {
  watch.processor_total += ProcessorSeconds() - watch.processor_start;
  if (watch.wall_clock) {
    watch.wall_start = WallSecondsSince(watch.wall_start);
    watch.wall_total += watch.wall_start;
  }
}

void StopwatchChainedStep(Stopwatch& watch, double argument) {
  watch.ChainedFirst(argument);
  if (watch.wall_clock) watch.ChainedSecond(argument);
}

std::string HoursMinutesSecondsText(double seconds) {
  const int h = static_cast<int>(seconds / 3600.0);
  const float r = static_cast<float>(seconds - static_cast<double>(static_cast<float>(h) * 3600.0f));
  const int m = static_cast<int>(r / 60.0f);
  const float s = r - static_cast<float>(m) * 60.0f;
  return FormatInteger(h) + "h " + FormatInteger(m) + "m " + TrimmedText(FormatReal(s, 3)) + "s ";
}

void PrintStopwatchWallTime(const Stopwatch& watch, int unit) {
  PrintTotal(watch, unit, watch.wall_total, "Elapsed time: ", " (elapsed time): ");
}

void PrintStopwatchCpuTime(const Stopwatch& watch, int unit) {
  PrintTotal(watch, unit, watch.processor_total, "CPU time:     ", " (cpu time):     ");
}

bool TimerIntervalElapsed(Stopwatch& watch, float interval) {
  Stopwatch fresh;
  fresh.wall_clock = true;
  fresh.processor_start = ProcessorSeconds();
  fresh.wall_start = WallClockSeconds();
  double passed = fresh.wall_start - watch.wall_start;
  if (passed < 0.0) passed += kWallPeriodSeconds;
  if (!(static_cast<double>(interval) < passed)) return false;
  static_cast<Stopwatch&>(watch) = fresh;
  return true;
}

}  // namespace ket
