// Run-wide values of the main program that every job reads: the work-file names, the structure
// name, the support-file paths of the installation and the start-up tables. Declared here, below
// every job; the main program, the start-up and the installation check define and write them.
#pragma once

#include <array>
#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// Angle constants, 4-byte reals set once at start-up. The numerical code reads these rather than
// literals so that every subsystem rounds alike; the degree factor is one unit in the last place
// above pi/180, and the cell and geometry results are built on it. The k-constants are their
// values, for the start-up and for code that needs them at compile time.
constexpr float kDegreesToRadians = 0.017453294f;  // bit pattern 3C8EFA36
constexpr float kRadiansToDegrees = 57.295776f;    // bit pattern 42652EE0
constexpr float kPi = 3.14159274f;
constexpr float kTwoPi = 6.2831855f;  // bit pattern 40C90FDB
constexpr float kTwoPiSquared = 19.739210f;
// The geometry listings turn radians into degrees with 57.29578, one unit in the last place above
// kRadiansToDegrees (bit pattern 42652EE1).
constexpr float kGeometryDegreesPerRadian = 57.29578f;
extern float DegreesToRadians;
extern float RadiansToDegrees;
extern float Pi;
extern float TwoPi;
extern float TwoPiSquared;  // 2 pi^2, the factor between U and beta displacement parameters
// Other names under which parts of the core read the same two degree factors.
extern float& DegToRad;
extern float& RadiansPerDegree;
extern float& RadToDeg;
extern float& DegreesPerRadian;
// The run's diagnostic print level; above 0 the set-up routines list what they read.
extern int DiagnosticLevel;
// The directive line being parsed (256 characters).
constexpr int kDirectiveLineLength = 256;
extern std::string DirectiveLine;
// Separator of path components.
extern char PathSeparatorChar;
// Full path of the space-group list file, built by the installation check.
extern std::string SpgFilePath;
// Unit on which the space-group list is opened.
extern int SpgDataUnit;
// Set to 2 just before the final timing report; the CPU-time summary line is written only then.
extern int RunState;
// 1 when the run goes on without a window.
extern int TextConsoleFlag;
// First species number beyond the species table: species 1..SpeciesLimit-1 are declared ones.
extern int SpeciesLimit;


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

// The run's program mode: 1 from the start; 2 while the final-EDM data are read.
extern int ProgramMode;
// The structure name without its procedure suffix, and its length.
extern std::string StructureBaseName;
extern int StructureBaseNameLength;
// The program name and " starts" during the run, then the end banner.
extern std::string RunBannerText;

// Entry 1 up to the character before its first ".bin" (the whole name when it has none).
std::string WorkNameBeforeBin();

// Full paths of the support files (bare names until the check has run). The space-group list is
// SpgFilePath (core/base/services/run_values.hpp) and the group file GroupFileName.
extern std::string HelpPagePath;            // program name + ".htm", in the installation directory
extern std::string InstallationConfigPath;  // "Ket.xen"
extern std::string CifDictionaryPath;       // "Ket.cif"
extern std::string PostScriptProloguePath;  // "Ket.ps"
extern std::string RotationTablePath;       // "Ket.rot"
extern std::string EgrTablePath;            // "Ket.egr"
extern std::string MacTablePath;            // "Ket.mac"
extern std::string F12TablePath;            // "Ket.f12"
extern std::string MessagesFilePath;        // "Kethelp.msg" (not tested)
extern std::string HelpFilePath;            // "Kethelp.hlp"
extern std::string CnvTablePath;            // "Ket.cnv"
extern std::string SymmetryDatabasePath;    // "syminfo.lib"
extern std::string HistogramLibraryPath;    // "hist.lib"
extern std::string HeteroTablePath;         // "hetero.txt"
extern std::string MutateScriptPath;        // "mutate-res.scm"
extern std::string AddResidueScriptPath;    // "add-res.scm"
extern std::string LoopScriptPath;          // "loop.scm"

// The values that run_values.cpp defines (the angle constants, the diagnostic level, the directive
// line, the space-group list and the run flags) back to their definitions. The others of this
// header are reset with the files that define them.
void ResetRunValues();

}  // namespace ket
