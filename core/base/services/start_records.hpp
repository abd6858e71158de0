// Records that the window layer's program start fills before the core runs: the command line,
// the per-user paths, the recent structures and the start fields of the main shared record.
#pragma once

#include <array>
#include <string>

#include "core/base/services/shared_records.hpp"

namespace ket {

constexpr int kCommandLineArgsCapacity = 10;
constexpr int kRecentStructuresCapacity = 5;

struct COMMAND_LINE_ARGS_TYPE {
  // Stored arguments, the program path included, "--sub" and "--nocfg" not counted.
  int count = 0;
  // Entry 0 the program path, 1 the directive file (or "newproj"), 2 the output file.
  std::array<std::string, kCommandLineArgsCapacity> args{};
};

struct WORK_PATHS_TYPE {
  std::string config_file;  // the per-user configuration file
  std::string config_dir;   // the per-user configuration directory
  std::string working_dir;  // the working directory
};

struct RECENT_STRUCTURES_TYPE {
  int count = 0;                                               // valid entries, 0 to 5
  std::array<std::string, kRecentStructuresCapacity> names{};  // newest first, without extension
};

// 1 when the main window is to be built hidden ("%hidden"): it is opened but never shown.
extern int HiddenWindow;

extern COMMAND_LINE_ARGS_TYPE CommandLineArgs;
extern WORK_PATHS_TYPE WorkPaths;
extern RECENT_STRUCTURES_TYPE RecentStructures;

// The records of the program start back to their definitions.
void ResetStartRecords();

}  // namespace ket
