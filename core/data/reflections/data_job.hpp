// The "data" job: checks the data sub-directives, sets up cell and space group, reads and merges
// the reflections, processes the cell content, chooses the number of strong reflections, prepares
// the working set, puts the data on an absolute scale and writes the optional omit files.
#pragma once

#include <vector>

namespace ket {

// One pass of a space-group scan: the group tried, and the scale and overall B it gave.
struct SPACE_GROUP_SCAN_RECORD {
  int SpaceGroupNumber = 0;
  float Scale = 0.0f;
  float OverallB = 0.0f;
};
// Records by pass number (entry 0 for pass 1), and the number of the current pass: counted up by
// each data job while a scan list exists, from 0 at the start of the run.
extern std::vector<SPACE_GROUP_SCAN_RECORD> SpaceGroupScanRecords;
extern int SpaceGroupScanPass;

// Number of largest E used by phasing for large structures: 0.8 of PhasingReflectionCount, at
// most 4000.
extern int PhasingReflectionCountLarge;

// status: 0 from the dispatcher; negative on failure, otherwise as the callees leave it (never 99).
void ReadDataJob(int& status);

// The strong reflections for phasing: StrongReflectionCount of the cell content, then scaled by
// the resolution limit r (when r >= ExtrapolationResolution) or by 1.5 below 2000 for more than
// 200 atoms.
int PhasingReflectionCountFor(float asymmetric_atoms, int operator_count, float resolution_limit);

// The space-group scan records and the data job's counts back to their definitions.
void ResetDataJobRecords();

}  // namespace ket
