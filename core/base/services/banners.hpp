// The fixed layout in which every job announces itself in the output file, the banner of the
// solving procedure with the shared texts that later reports reuse, and the closing sentence of
// a procedure.
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kProcedureTitleLength = 40;
constexpr int kReportLineLength = 60;
constexpr int kGraphHeaderLength = 100;
constexpr int kRunHeaderLength = 256;

// Name of the running procedure with five leading blanks.
extern std::string ProcedureTitle;
// "Date: " and the date, blank without a date; "Structure name: " and the base name.
extern std::string ReportDateLine;
extern std::string ReportStructureLine;
// The two lines at the top of the statistics graph window.
extern FixedArray<std::string, 2> GraphHeaderLines;
// The start line of the run, kept for later file headers.
extern std::string RunHeaderText;
// 1 once a procedure has ended (the final message may be drawn).
extern int ProcedureOverFlag;
// Set by the end-of-run summary while the phantom-derivative procedure is the one that ran.
extern int PhantomDerivativeActive;

// Position of the first "_task1", else "_kanu", else "_abi" within the first n - 1 characters of
// the first work-file name; n when there is none. The base name ends just before it.
int WorkBaseNameLength(int n);
// The structure's base name: the first work-file name up to its first ".", cut before "_task1",
// "_kanu" or "_abi"; empty when the name has no ".".
std::string WorkBaseName();

// Opens the output section of one job: rules of "+", the program, the job name and the release
// banner, and the run title.
void WriteProcedureHeader(std::string_view name);
// Names the solving procedure about to run in the output file (and on the terminal when nobody
// watches a window) and fills the banner texts above.
void WriteProcedureBanner();
// Leaves the closing sentence of the procedure in MessageText (unchanged in window mode 0).
void ProcedureOverText();

// The banner texts and flags back to their start.
void ResetBannerTexts();

}  // namespace ket
