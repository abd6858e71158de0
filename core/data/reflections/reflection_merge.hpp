// Reading and merging of reflections: the reflections of the data job are read onto the work
// file, duplicates found through the index grid, the sigmas checked, the unmeasured reflections
// counted or generated, and each group of equivalents merged into its weighted mean, with the
// agreement R per resolution shell.
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/data/normalisation/shell_r_statistics.hpp"

namespace ket {

extern Array<int> EquivalentLink;  // 0 first of its index, else the number of that first reflection
extern int DuplicateCount;
extern int UniqueReflectionCount;
extern int ZoneAxisCode;           // 0 three-dimensional, 1 all h 0, 2 all k 0, 3 all l 0
extern float DataDMin;
extern float AddedDataResolution;
extern float GenerationLimit;
extern float GenerationRhoLimit;
// Reference resolution of the generation of unmeasured reflections and of the strong-reflection
// rule (Angstrom), 1.25 from the start of the run.
extern float ExtrapolationResolution;
// Per shell: rows 1-3 all groups (R or sum D, sum S, count), 4-6 accepted, 7-9 rejected.
extern FixedArray<float, 9, 25> MergeRShellTable;
extern FixedArray<float, 3> MergeROverall;
extern int MergeROverallFlag;
extern int MergeShellCount;
// The second Rint table: the groups of equivalents in five ranges of equal count by d.
extern SHELL_RATIO_TABLE MergeRRangeTable;
extern FixedArray<float, 18> ElectronScatteringMeans;
// Lines of the electron equivalents list hold at most this many pairs; the later reader shares it.
constexpr int kMaxEquivalentPairs = 45;

// Reads the reflection file and merges. count: reflections read; status -1 after a failure of the
// reader; unique_count: UniqueReflectionCount.
void ReadAndMergeReflections(std::string& format, int& count, int& status, int& unique_count);
// Merges every group of equivalents; rmerge: R over all groups, percent.
void MergeEquivalentReflections(float& rmerge, int n_measured);

// The merging links released and the merging statistics and limits back to their definitions.
void ResetReflectionMerge();

}  // namespace ket
