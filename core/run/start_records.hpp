// Records that the window layer's program start fills before the core runs: the command line,
// the per-user paths, the recent structures and the start fields of the main shared record.
#pragma once

#include <array>
#include <string>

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

// The fields of the main shared record that the start-up reads and writes (the program's name is
// ProgramName of core/run/bridge.hpp). The whole record, with the display and run fields of the
// other subsystems, joins the shared records.
struct GUI_CONTROL_TYPE {
  int background_mode = 0;  // 0 black, 1 white background
  int foreground_mode = 0;  // its complement
  int labels_on = 0;
  int draw_style = 0;
  std::array<int, 16> colour_map{};   // the sixteen basic colours, set by plot command 1
  std::array<int, 5> colour_extra{};  // five further colour indices
  int start_marker = 0;               // 1 when the window layer's program start ran
  int window_mode = 0;
  int program_stage = 0;
  int hidden_window = 0;            // 1 keeps the main window hidden
  int no_configuration = 0;         // 1 with "--nocfg": the configuration file is left alone
  std::string directive_extension;  // ".ket", a NUL and a blank
  std::string version_banner;       // "Ketora 17.10"
};

extern COMMAND_LINE_ARGS_TYPE CommandLineArgs;
extern WORK_PATHS_TYPE WorkPaths;
extern RECENT_STRUCTURES_TYPE RecentStructures;
extern GUI_CONTROL_TYPE GuiControl;

}  // namespace ket
