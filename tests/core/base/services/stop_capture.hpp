// Runs code that is expected to end the run through FatalStop and returns what it wrote to
// standard output.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/base/services/bridge.hpp"

namespace ket::testing_support {

inline std::string OutputOfStop(const std::function<void()>& action) {
  ::testing::internal::CaptureStdout();
  bool stopped = false;
  try {
    action();
  } catch (const RunStopped&) {
    stopped = true;
  }
  std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(stopped) << "the run was not stopped";
  return output;
}

// The listing of a stop: the explanatory line, then the fatal stop's three lines.
inline std::string StopListing(const std::string& line, const std::string& stop_text) {
  return line + "\nProgram Stopped.\n" + stop_text + "\nCheck Output File.\n";
}

}  // namespace ket::testing_support
