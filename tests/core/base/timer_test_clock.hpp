// Fixed clocks for tests of the run timers and stopwatches: the test sets the readings.
#pragma once

#include <string>

#include "core/base/run_timers.hpp"

namespace ket::test {

inline double fake_cpu = 0.0;
inline long long fake_ticks = 0;
inline std::string fake_date = "Thu Jan  1 00:00:00 2026\n";

inline void UseFakeClocks() {
  static const TimerClockSource source{
      [] { return fake_cpu; },
      [] { return fake_ticks; },
      [](std::string& text) {
        if (text.size() < 26) text.resize(26, ' ');
        text.replace(0, 26, fake_date + std::string(1, '\0'));
      },
  };
  fake_cpu = 0.0;
  fake_ticks = 0;
  SetTimerClockSource(&source);
}

}  // namespace ket::test
