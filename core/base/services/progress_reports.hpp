// Progress bar, status bar and run toolbar of the main window. Without a window every request is
// dropped.
#pragma once

#include <string>
#include <string_view>

namespace ket {

constexpr int kProgressStatusTextLength = 120;
constexpr int kSharedWorkTextLength = 780;

// The last status text that ReportProgress showed (120 characters, blank-padded).
extern std::string ProgressStatusText;
// The core's shared work text; the run-status text travels in it.
extern std::string SharedWorkText;
// 1 while SetRunStatus has the run toolbar shown.
extern int RunToolbarShown;
// 0 a complete structure is solved, 1 a substructure procedure runs, 2 derivative data.
extern int SolveTarget;

// Request 1 bar to done/total, 2 reset and show, 3 hide, 4 the text in the status bar.
void SendProgressRequest(int spare, int request, int done, int total, std::string_view text);
void SetProgressText(std::string_view text);
void ClearProgressText();
// done = 0 with total <= 0 hides the bar; a non-blank text goes to the status bar; done = 0 with
// total >= 0 resets and shows the bar; done <> 0 moves it.
void ReportProgress(std::string_view text, int done, int total);
// While a window is open: mode 0 shows the run toolbar, -1 returns to the main toolbar, 1 puts
// the text in the run toolbar's status entry, 2 does nothing.
void SetRunStatus(int mode, std::string_view text);

// The progress texts, the toolbar flag and the solve target back to their start.
void ResetProgressRecords();

}  // namespace ket
