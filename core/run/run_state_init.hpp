// The run-wide records of the main program and the starting state of a run: constant tables
// read across the core, and every setting the later steps test put to its starting value.
#pragma once

#include <array>
#include <string>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kWorkFileCount = 15;
constexpr int kWorkFileNameLength = 80;
constexpr int kJobTitleLength = 80;
constexpr int kSineTableSize = 450;

// Extensions of the work files: 1 ".bin" ... 9 ".png", 14 ".ket" (directive file), 15 ".out".
extern const std::array<std::string, kWorkFileCount> WorkFileExtensions;
// The work-file names, 1-based: 1 to 13 the structure's work files, 14 the directive file, 15
// the output file.
extern FixedArray<std::string, kWorkFileCount> WorkFileNames;
// The run title (80 characters).
extern std::string JobTitle;
// 1 the fresh-display flag, 2 the current display mode.
extern FixedArray<int, 2> DisplayModeBlock;
// The program's data directory followed by "/", where the support files are looked for.
extern std::string InstallDirectory;
// The group file, ".gru" until the program start names one.
extern std::string GroupFileName;
// 1 while the timing reports also go to the terminal.
extern int DebugOutput;
// Size the main window is asked for, and the smallest a "window" directive may ask for.
extern int RequestedWindowWidth;
extern int RequestedWindowHeight;
extern int MinimumWindowWidth;
extern int MinimumWindowHeight;
// Character size of the window font (10 before a window opens).
extern float PlotCharWidth;
extern float PlotCharHeight;
// The full-window plot area: left, top, right, bottom.
extern std::array<int, 4> FullWindowPlotArea;
// Distance limit of model import and comparison.
extern float ModelMatchLimit;
// The value of the "resid" directive; -1 when not given.
extern float ResidValue;
// 1 writes the best model's PDB file at the end of a run.
extern int WriteFinalModelPdb;
// Set while a run held in memory must be restored.
extern int RunRestoreFlag;

// The characters the free-format number reader classifies by: "() ,*#0123456789+-.".
extern std::array<char, 19> NumberReaderCharacters;
// Fractions of the translation-peak analysis: 0, 1/3, 1/2, 2/3, 1 and 0, 1/3, 1/2, 2/3, 0.
extern std::array<float, 5> TranslationFractions;
extern std::array<float, 5> TranslationFractionsWrapped;
// Entry j = sin(j - 1 degrees); the cosine of the same angle lies 90 entries further on.
extern FixedArray<float, kSineTableSize> SineTable;
extern FixedArray<float, 3, 3> IdentityMatrix3;
// Output unit, input unit, drawing and export unit 57, geometry listing 58, and 0.
extern std::array<int, 5> FileUnitTable;
// Miller-index packing: base 512, its square and cube, offset 256.
constexpr int kMillerPackBase = 512;
constexpr int kMillerPackBase2 = 262144;
constexpr int kMillerPackBase3 = 134217728;
constexpr int kMillerPackOffset = 256;
// Work array of 3 x 50000 four-byte elements, allocated once per process.
extern Array<int, 2> RunWorkArray;

// Once per process, before anything else: tables, constants and starting values.
void InitRunState();
// Before a run started from the window: mode 1 resets the run settings and keeps the tables and
// the values that live for the whole process; any other mode is InitRunState.
void InitRunStateForGui(int mode);

}  // namespace ket
