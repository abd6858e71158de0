// Where a run stands and what it achieved: the start of each job and the end of the run, and the
// project lines and recent structures of the per-user configuration file.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ket {

// The date, a blank, the program name and " ends" (60 characters).
extern std::string RunEndStamp;
// The last start banner of the trial-progress panel (80 characters).
extern std::string PanelBanner;
// The core's copy of configuration lines 12 (seven integers) and 13 (four integers).
extern std::array<int, 7> ConfigLine12Settings;
extern std::array<int, 4> ConfigLine13Settings;

// Announces the job at the cursor in the status bar and the trial-progress panel; nothing
// without graphics.
void StartRunLog();
// RunEndStamp from the date now.
void StampRunEnd();
// Stamps the end of the run and puts the clock text ("At hh:mm:ss ") in front of text.
void EndRunLog(std::string& text, int& length);
// Records the project in the configuration file: line 6 the working directory, line 7 the
// structure base (name before ".ket" for kind 1, before ".bin" otherwise), line 8 the text; line 5
// (the group file) is never touched. Nothing with the no-configuration flag.
void StoreProjectInConfig(int kind, std::string_view name, std::string_view text);
// Puts the current structure at the top of the recent structures (lines 14 to 18 of the
// configuration file and RecentStructures), without duplicates, at most five. Nothing with the
// no-configuration flag or without a structure name.
void StoreRecentStructures();
// Hands the second and third command-line arguments to the window side (plot requests 2000 and
// 3000) and returns the program's data directory. Nothing calls it any more.
void SendCommandLineToGui(std::string& data_directory);

// The report texts and configuration settings back to their definitions.
void ResetRunReports();

}  // namespace ket
