// Run-wide values of the main program that other subsystems read, the work-file names derived
// from the structure name, and the two passes over a directive file that settle those names, the
// window request and the run title before the full parse.
#pragma once

#include <string>
#include <string_view>

#include "core/base/services/run_values.hpp"

namespace ket {

// Lines of a directive file as the pre-passes read them.
constexpr int kPrePassLineLength = 80;

// Ten groups of a blank and the program name padded to seven characters: 80 characters.
std::string DefaultJobTitle();
// SHELX input is recognised by its file name's extension ".ins" (any case), never by ".ins"
// elsewhere in the path.
bool IsShelxInput(std::string_view argument);
// Entries 1 to 13 from the structure name with every blank removed; entry 14 the directive
// argument (its first 80 characters) or, when blank, the structure name with ".ket".
void DeriveWorkFileNamesFromStructure(std::string_view structure, std::string_view directive_argument);
// Entry 15: the output argument, or the structure name with ".out" when it is blank.
void DeriveOutputFileName(std::string_view structure, std::string_view output_argument);
// StructureBaseName from entry 1: up to ".bin", cut before "_task1", "_kanu" or "_abi".
void SetStructureBaseName();

// First pass: the structure name ("struct" unless a "structure" directive gives one, blanks
// kept) and entries 1 to 13 from it. status -1 (with the two error lines on the output unit) when
// the file has no "end" or "continue" directive; unchanged otherwise.
void DeriveWorkFileNames(std::string_view file, int& status);
// True when a "nowindow" directive comes before the first "end" or "continue".
bool DirectiveFileAsksForNoWindow(std::string_view file);
// Second pass: window size (only enlarged beyond the smallest size), hidden window, no window,
// run title and recover request. status -1 on the same condition as the first pass.
void ReadWindowDirectivesForGui(std::string_view file, int& width, int& height, int& status);

// The program mode, the structure base name and the banner text back to their definitions.
void ResetMainProgramValues();

}  // namespace ket
