// Entry of the space-group search and its shared work state. ReadReflectionsForSpaceGroup reads
// the reflection file once more without applying symmetry; DetermineSpaceGroup derives the
// resolution, the coverage of the reciprocal half-sphere and the crystal system of the cell, runs
// the twin tests, and leaves the state that the Laue-class and extinction steps work on. In
// window runs it opens the space-group report file (text with Pango markup).
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kMaxCandidateSystems = 9;
constexpr int SpgReportUnit = 36;

// Probabilities of the Laue classes of the crystal system, in the order of LaueClassSymbol.
extern FixedArray<float, 5> LaueClassProb;
// One row per candidate setting: columns 1-5 class probabilities, 6 the crystal-system code as a
// real (0 or less: not ranked), 7 the prior weight 1 / (m + 1).
extern FixedArray<float, kMaxCandidateSystems, 7> ProbSys;
extern int numsysEle;          // filled ProbSys rows
extern int kfin;               // running index of the candidate being ranked
extern int CurrentSystemRow;   // the ProbSys row being ranked
extern float SearchResolution;     // Angstrom
extern float SemisphereCoverage;   // percent, at most 100
extern float CoverageThreshold;    // 50 X-ray and neutron, 10 electron
// Name of the report file (kept after the search: the space-group choice shows it).
extern std::string SpgReportFileName;

// The running candidate lists of the extinction tests, reset by each search. Riflessi keeps a
// vector of its own named FomWork, so these live in the module's namespace.
namespace sg_search {
constexpr int kFomWords = 2000;
extern FixedArray<float, kFomWords> FomWork;
extern int FomWordCount;
extern FixedArray<int, kFomWords> EntryLaueClass;
}  // namespace sg_search

// The report file name for a work-file name of saved states: the part before ".bin" followed by
// "_spg.txt"; just "_spg.txt" when ".bin" is missing or starts the name.
std::string SpgReportNameFor(std::string_view work_file_name);
// Text for the report file: the user's characters that Pango markup reads ("&", "<", ">") as
// character references.
std::string EscapeReportText(std::string_view text);
// Writes one line to the report file when it is open.
void WriteSpgReportLine(std::string_view line);

// The fewest reflections the determination takes: its statistics (the Wilson plot, the averages
// over the reflections that each absence condition selects) say nothing about fewer.
constexpr int kMinSearchReflections = 10;

// format: the reflection format (a guessed one comes back); count and count_copy: reflections read;
// status: the reader's, negative on failure; fifth: not used.
void ReadReflectionsForSpaceGroup(std::string& format, int& count, int& status, int& count_copy, int fifth);
// Status -1 with an error box when the count of reflections read is below kMinSearchReflections.
void CheckSearchReflectionCount(int count, int& status);
void DetermineSpaceGroup();

// Whether an index box of the search that takes bytes keeps to the memory budget of the index
// grids (kIndexSearchBudgetBytes); when not, an error box names the indices the data reach. Such
// a box comes from wrong indices, and would take gigabytes.
bool SearchBoxWithinBudget(double bytes);

// After a quiet Wilson plot of the determination: true, with an error box saying why, when it
// failed. The failure releases the working list, so the determination must stop; without a
// ranked extinction group the choice then refuses.
bool SearchWilsonPlotFailed(int status);

// The probabilities, coverage values and figures of the search back to their definitions.
void ResetSpaceGroupSearch();

}  // namespace ket
