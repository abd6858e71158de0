// The command line of a run and the start-up window: the directive, output, saved-state and base
// names, the output file on the output unit, the last run recorded in the per-user configuration
// file, and the main window opened or the run announced to go on without graphics.
#pragma once

#include <string>
#include <string_view>

namespace ket {

// 1 when the output argument was "%test": the output unit stays on the run log.
extern int TestRunFlag;

// Settles, before anything that behaves differently with a window, whether this run may have
// graphics: not when the window layer's program start did not run, when no window system is
// reachable, or when the directive file asks for "%nowindow" before its "%end" or "%continue".
void DecideGraphicsMode(std::string_view directive_file);

// Reads CommandLineArgs: input and output from arguments 2 and 3, base and statefile from the
// input's last component; opens the output file on unit 6 and records the run in the per-user
// configuration file. status 0; -2 when the directive file cannot be opened (or is no regular
// file), and for a command line the run cannot work from (more than two arguments, or none when
// no window can open), with the usage; -1 when the output file cannot be opened or would
// overwrite the directive file.
void ReadCommandLine(int& status, std::string& input, std::string& output, std::string& statefile,
                     std::string& base);

// Opens the main window through the plot device (only while graphics are on); when that fails,
// graphics go off for the rest of the run and the terminal is told.
void OpenStartupWindow();

// Rewrites the per-user configuration file with the configuration directory (line 2), the working
// directory (line 6, also WorkPaths.working_dir), the last directive file without extension (line
// 7) and the output file (line 8). Lines the file does not have are not added. The new file is
// written beside the old one and renamed over it, so a failed write leaves the old file whole.
void UpdateConfigurationFile(std::string_view input, std::string_view output);
// The same rewrite with the project named directly: line 7 the project, line 8 the text.
void WriteProjectLines(std::string_view last_directive, std::string_view output);

// TestRunFlag back to its definition.
void ResetCommandLineFlags();

}  // namespace ket
