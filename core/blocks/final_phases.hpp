// finalPhases and initialPhases: stores of complete phase sets kept side by side by the phasing
// procedures. A final set is a copy of the working phase set of Riflessi (Phase, Weight,
// CalcAmplitude); an initial set holds the caller's phases and weights packed into one integer
// per reflection. Both carry a block of SetParameterLength words per set and, beside the sets,
// one figure of merit and one integer tag per set.
#pragma once

#include <span>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int SetParameterLength = 11;

// One stored set; a component that its store does not use stays unallocated.
struct PhaseSetRecord {
  Array<float> SetParameters;       // the caller's parameter words, copied unread
  Array<int> PackedPhaseWeights;    // initialPhases: NINT(min(1, w) 1e6) 512 + phase
  Array<int> SetPhases;             // finalPhases: Phase, Weight and CalcAmplitude of Riflessi
  Array<float> SetWeights;
  Array<float> SetCalcAmplitudes;
};

extern int FinalSetCount;           // sets of finalPhases; lowered by PutFinalPhaseList
extern int FinalReflectionCount;    // reflections per final set
extern Array<PhaseSetRecord> finalPhases;
extern Array<int> FinalSetTag;
extern Array<float> FinalSetFom;

extern int InitialSetCount;
extern int InitialReflectionCount;
extern Array<PhaseSetRecord> initialPhases;
extern Array<int> InitialSetTag;    // set k holds k after allocation
extern Array<float> InitialSetFom;

// Mode 1 replaces the store with set_count zeroed sets of reflection_count reflections ("finalPhases
// Allocation Error" when memory runs out); any other mode releases whatever is allocated and sets
// both counts to 0.
void AllocFinalPhases(int mode, int reflection_count, int set_count);
// Mode 1 stores the working phase set of Riflessi and the parameters as set n; any other mode
// fetches set n back into Riflessi and the parameters.
void PutGetFinalPhaseSet(int mode, int n, std::span<float> parameters);
// As mode 1 and 2 above, taking the phases and weights from the caller (copied into Riflessi
// first) or handing them to the caller (copied out of Riflessi afterwards).
void PutFinalPhaseSetFrom(int n, std::span<float> parameters, std::span<const float> weights,
                          std::span<const int> phases);
void GetFinalPhaseSetInto(int n, std::span<float> parameters, std::span<float> weights, std::span<int> phases);
// Stores min(count, FinalSetCount) figures of merit and tags; the set count stays lowered to it.
void PutFinalPhaseList(std::span<const float> foms, std::span<const int> tags, int count);
// Returns the count and its figures and tags; a positive count marks final phases as available,
// and with ProgramMode 2 becomes the count of BestFomList.
void GetFinalPhaseList(std::span<float> foms, std::span<int> tags, int& count);

// As AllocFinalPhases, with "initialPhases Allocation Error"; InitialSetTag(k) = k.
void AllocInitialPhases(int mode, int reflection_count, int set_count);
// Both stores released with their counts.
void ResetPhaseSets();
// Mode 1 packs the caller's weights (cut to 1.0 in the caller's vector too) and phases into set
// n; any other mode unpacks set n into them.
void PutGetInitialPhaseSet(int mode, int n, std::span<float> parameters, std::span<float> weights,
                           std::span<int> phases);
void PutInitialPhaseList(std::span<const float> foms, std::span<const int> tags, int count);
// As GetFinalPhaseList, marking initial phases as available; ProgramMode plays no part.
void GetInitialPhaseList(std::span<float> foms, std::span<int> tags, int& count);

// One reflection's phase (0-511) and weight in one integer, weights kept to six decimals.
int PackPhaseWeight(float weight, int phase);
void UnpackPhaseWeight(int code, float& weight, int& phase);

}  // namespace ket
