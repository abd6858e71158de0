// The "data" job: checks the data sub-directives, sets up cell and space group, reads and merges
// the reflections, processes the cell content, chooses the number of strong reflections, prepares
// the working set, puts the data on an absolute scale and writes the optional omit files.
#pragma once

namespace ket {

// Number of largest E used by phasing for large structures: 0.8 of PhasingReflectionCount, at
// most 4000.
extern int PhasingReflectionCountLarge;

// status: 0 from the dispatcher; negative on failure, otherwise as the callees leave it (never 99).
void ReadDataJob(int& status);

// The strong reflections for phasing: StrongReflectionCount of the cell content, then scaled by
// the resolution limit r (when r >= ExtrapolationResolution) or by 1.5 below 2000 for more than
// 200 atoms.
int PhasingReflectionCountFor(float asymmetric_atoms, int operator_count, float resolution_limit);

}  // namespace ket
