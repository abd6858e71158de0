// Candidate solutions of molecular replacement. Solutions: one record per orientation tried by
// the rotation stage, with the ranking that the clustering builds over them. TraslaSolutions: the
// rotation-translation candidates of the translation stage, the list that accumulates the kept
// ones, their ranking and two per-reflection vectors of the translation kernels.
#pragma once

#include <array>
#include <cstddef>

#include "core/base/arrays.hpp"

namespace ket {

// TFom of a record that no translation stage has scored yet.
constexpr float kNoTranslationScore = -10000.0f;

// One orientation tried by the rotation stage: seventeen 4-byte fields, angles in radians.
struct SolutionRecord {
  float Alpha;
  float Beta;
  float Gamma;
  float Tx;           // translation; 0 as the rotation stage writes the record
  float Ty;
  float Tz;
  float RFom;         // score of the orientation
  float TFom;         // translation score, kNoTranslationScore until one is stored
  float Mpe;          // mean phase error against a reference structure
  int RankedIndex;    // in record j: the solution at place j of the clustering's ranking
  int TrialNumber;    // order in which the orientation was tried
  int Marker;         // 1 as the rotation stage writes the record
  std::array<float, 5> RotStats;
};
static_assert(sizeof(SolutionRecord) == 17 * 4);
static_assert(offsetof(SolutionRecord, RFom) == 6 * 4 && offsetof(SolutionRecord, RankedIndex) == 9 * 4 &&
              offsetof(SolutionRecord, RotStats) == 12 * 4);

// One rotation-translation candidate: nineteen 4-byte fields, angles in radians.
struct TranslationRecord {
  float Tx;
  float Ty;
  float Tz;
  float TFom;         // translation score
  float Corr;         // correlation coefficient
  float Mpe;          // mean phase error against a reference structure
  int RankedIndex;    // in record j: the record at place j of the ranking
  int TrialNumber;    // the rotation solution the candidate belongs to
  float Alpha;
  float Beta;
  float Gamma;
  float RFom;         // score of the rotation
  float TFomOpt;      // translation score after the optimisation stage
  int Tag;            // 2 keeps the candidate in the stage's selection whatever its score
  std::array<float, 5> TraStats;
};
static_assert(sizeof(TranslationRecord) == 19 * 4);
static_assert(offsetof(TranslationRecord, RankedIndex) == 6 * 4 && offsetof(TranslationRecord, Alpha) == 8 * 4 &&
              offsetof(TranslationRecord, Tag) == 13 * 4 && offsetof(TranslationRecord, TraStats) == 14 * 4);

// Capacity of the solution list, set by the rotation stage before it allocates.
extern int SolutionCount;
// Capacity of the translation lists, computed by AllocaTraslaSolution.
extern int TraslaCount;
// Reflections selected for the translation stage.
extern int TraReflCount;

// Solutions, extent SolutionCount each.
extern Array<SolutionRecord> SolutionList;
extern Array<int> SolutionRank;           // permutation by RFom, best first
extern Array<float> SolutionScoreKeys;    // the RFom values sorted by the clustering

// TraslaSolutions.
extern Array<TranslationRecord> TrialTranslations;   // (TraslaCount): one rotation's candidates
extern Array<TranslationRecord> KeptTranslations;    // (TraslaCount): over all rotations
extern Array<float> TranslationScoreKeys;            // (TraslaCount)
extern Array<int> TranslationRank;                   // (TraslaCount): by TFom, best first
extern Array<float> TraReflAmpA;                     // (TraReflCount)
extern Array<float> TraReflAmpB;                     // (TraReflCount)

// Mode 1 allocates the absent arrays and sets TFom of every record to kNoTranslationScore; any
// other mode releases the block.
void AllocSolutions(int mode);
// Mode 1 computes TraslaCount (1 for a single solution; the retained rotations for a group of one
// operator without a centre; otherwise one per point of the translation grid), allocates the
// absent arrays and clears the keys, the ranking and the two amplitude vectors. Any other mode
// releases the kept list with its ranking, and the trial list with the amplitudes, each group
// when it exists.
void AllocaTraslaSolution(int mode);
// Both blocks released and their counts back to their start.
void ResetSolutionLists();

// Stores record k of a list when k is within its capacity; false, storing nothing, otherwise. The
// stages append one record per orientation or peak and stop at the capacity.
template <class Record>
bool StoreRecord(Array<Record>& list, int k, const Record& record) {
  if (k < list.lbound() || k > list.ubound()) return false;
  list(k) = record;
  return true;
}

}  // namespace ket
