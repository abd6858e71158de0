// Counts and switches of the molecular-replacement procedure that size its work blocks.
#pragma once

namespace ket {

// Solutions the procedure currently retains.
extern int MRSolutionCount;
// Rotation solutions kept by the clustering of rotation trials.
extern int MRRetainedCount;
// Copies of the search model being placed.
extern int MRCurrentCopies;
// Atoms of the search model named "ca ", counted by the model-modification set-up.
extern int NCA;
// Non-zero when the rotation stage keeps a single orientation.
extern int MRSingleSolution;

// The counts of the replacement search back to their definitions.
void ResetReplacementCounts();

}  // namespace ket
