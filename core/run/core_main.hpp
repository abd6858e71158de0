// Entry of the computing core from the window layer's program start: the whole run, from the run
// log to "Bye".
#pragma once

#include <string>
#include <string_view>

namespace ket {

// Hands the default group-file path to the core.
void StartCoreWithPath(std::string_view path);
// Runs the core: start-up, the two pre-passes over the directive file, the parse-run loop and the
// end of the run. Returns the run status: 0 (or positive) ends OK, negative ends in error.
int CoreMainProgram();
// The no-graphics announcement on standard error.
void ReportNoGraphics();

// The closing banner of a run: the program name with " ends OK on: " and the base name, or with
// " ends in error".
std::string EndBannerText(int status);
// The end of the run: status lock, end stamp, terminal line, timing and banner in the output
// file, release of the run's arrays, and "Bye". A failed write of the output file turns an OK run
// into a failed one. Returns the final status.
int EndOfRun(int status);

}  // namespace ket
