// A directory of small directive files for the parser's tests, the listing captured, graphics
// off and the run settings the parser touches put back to their starting values.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/run_timers.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/base/services/start_records.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket::test {

inline void FixedDate(std::string& text) { text.replace(0, 25, "Thu Dec 17 19:08:05 2026\n"); }
inline double NoProcessorTime() { return 0.0; }
inline long long NoWallTicks() { return 0; }
inline constexpr TimerClockSource kFixedClock{NoProcessorTime, NoWallTicks, FixedDate};

class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("ket_parser_" + std::to_string(getpid()) + "_" + std::to_string(++serial_));
    std::filesystem::create_directories(dir_);
    WorkPaths.config_dir = dir_.string();  // the status file goes here
    GraphicsEnabled = 0;
    GuiSessionState = 0;
    UnattendedMode = 0;
    OutputUnit = 6;
    ProgramName = "Ketora";
    GuiControl.version_banner = "Ketora 17.10";
    GuiControl.window_mode = 0;
    PhasingDataKind = 0;
    DerivativeWithAnomalous = 0;
    SolveTarget = 0;
    ModelBuildingProgram = 0;
    GpuRequested = 0;
    ReflectionFileName.clear();
    ReflectionUnit = 0;
    JobTitle = "Test run";
    for (int i = 1; i <= kWorkFileCount; ++i) WorkFileNames(i) = "struct";
    WorkFileNames(1) = "abc.bin";
    WorkFileNames(6) = "abc.mpt";
    WorkFileNames(14) = "abc.ket";
    WorkFileNames(15) = "abc.out";
    SetTimerClockSource(&kFixedClock);
  }
  void TearDown() override {
    CloseAllUnits();
    std::filesystem::remove_all(dir_);
  }

  // Writes a file of the given lines into the test directory; returns its path.
  std::string File(const std::string& name, const std::vector<std::string>& lines) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream out(path);
    for (const std::string& line : lines) out << line << '\n';
    return path.string();
  }
  // Parses the lines as a directive file; returns the status.
  int Parse(const std::vector<std::string>& lines) {
    int status = 99;
    ParseDirectiveFile(File("run.ket", lines), status);
    return status;
  }
  // The line of a parse error that says where it is: line of the file written by File.
  std::string At(int line, const std::string& name = "run.ket") const {
    return "\n Line " + std::to_string(line) + " of directive file " + (dir_ / name).string();
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (int k = 1; k <= JobList.count; ++k) codes.push_back(JobList.codes(k));
    return codes;
  }
  std::vector<int> LineCounts() const {
    std::vector<int> counts;
    for (int k = 1; k <= JobList.count; ++k) counts.push_back(JobList.line_counts(k));
    return counts;
  }

  ListingCapture listing_;
  std::filesystem::path dir_;

 private:
  static inline int serial_ = 0;
};

}  // namespace ket::test
