// Two blocks of the molecular-replacement procedure. Finale: per solution, the position of every
// copy of the search model, the solution's scores, and one value per retained rotation, recorded
// by the stages after the translation search. ModModel: the arrays of the model-modification step,
// which relate the search model's C-alpha atoms to a map.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Finale, in allocation order; s = solution slots (MRSolutionCount, but 2 for a single
// solution), c = MRCurrentCopies, k = MRRetainedCount.
extern Array<float, 3> FinalePositions;   // (s, c, 7): angles (deg), translation, trial number bits
extern Array<float, 2> FinaleScores;      // (s, 2): TFom, Mpe
extern Array<float> FinaleWeights;        // (k)

// ModModel, in allocation order; a = NCA, l = max(NCA - 1, 0), p = 10 x nreflDim.
extern Array<float, 2> CaDistance;             // (a, a)
extern Array<float, 2> CaPairScore;            // (a, a)
extern Array<float, 2> CaLinkGeometry;         // (l, 4): score, azimuth, polar angle, distance
extern Array<float, 3> CaLinkCandidates;       // (l, p, 3): map value, azimuth, polar angle
extern Array<int> CaLinkCandidateCount;        // (l)

// Solution slots of Finale for a solution count.
int FinaleSolutionSlots(int solution_count);

// Mode 1 allocates the arrays of the block that are absent and clears all of them; any other
// mode releases the block.
void AllocFinale(int mode);
void AllocModModel(int mode);
// Both blocks released.
void ResetStageArrays();

// Appends a candidate point (map value, azimuth, polar angle) to those of C-alpha link k. Returns
// false, storing nothing, when k is outside the links or the link's candidates are full.
bool StoreCaLinkCandidate(int k, float value, float azimuth, float polar);

}  // namespace ket
