// The report page of the phasing procedures: an HTML file named after the structure (base name
// and ".log"), written one section per call and growing across the run.
#pragma once

#include <string>

namespace ket {

// Unit on which the report files are written; opened and closed by each report routine.
constexpr int ReportUnit = 46;
// The text that callers put here before asking for sections 3, 4 and 9 (256 characters).
extern std::string ReportText;

// Name of the report page: the ".bin" work-file name cut before its first ".bin" (nothing when it
// has none or it stands first) followed by ".log".
std::string SolveReportFileName();

// Appends one section to the report page. 4: the heading in ReportText, the figure-of-merit
// picture when it exists (normal window mode only) and a sub-heading; 6, 7, 8 and values outside
// 0 to 9: nothing (the page is still created). The other sections belong to the phasing job and
// are not in this build: they say so in a box. An open failure is shown in a box titled "ERROR".
void WriteSolveReportHeader(int& selector);

// ReportText back to its definition.
void ResetSolveReport();

}  // namespace ket
