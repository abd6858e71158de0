// Entry of the computing core from the window layer's program start.
//
// MINIMAL ENTRY: the start-up half of a run only (run log, run state, command line, graphics
// decision, installation check, start-up window). The directive parser and the job dispatcher are
// not in this build, so a run with a directive file ends in error after the start-up; the main
// program that parses and runs the jobs replaces CoreMainProgram.
#pragma once

#include <string_view>

namespace ket {

// Hands the default group-file path to the core.
void StartCoreWithPath(std::string_view path);
// Runs the core; returns the run status: 0 ends OK, negative ends in error.
int CoreMainProgram();
// The no-graphics announcement on standard error.
void ReportNoGraphics();

}  // namespace ket
