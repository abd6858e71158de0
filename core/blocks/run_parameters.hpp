// RunParameters: the run-wide scalar record (reflection counts, observation cutoff, data
// switches, largest indices, Wilson scale and B, statistics of the last refinement and map,
// resolution limits, random seed), kept as variables that procedures read and change directly.
// SaveRunParameters copies the record into SavedRunParameters, 106 words that the run-state file
// carries as one item of 424 bytes; RestoreRunParameters brings it back. Beside the store: the
// accessors that write working vectors back into the stored reflection list, Miller-index
// packing, and the backup of the pseudo-translation state.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/base/arrays.hpp"

namespace ket {

// The fields, with their word of SavedRunParameters. All are 0 at program start; the run
// initialisation and the data job set the starting values.
extern int nrefltot;                 // 1: entries of the stored reflection list
extern int nrefl;                    // 2: reflections in the working list
extern int ObservedCount;            // 3: stored reflections of class 0
extern int UnobservedCount;          // 4: stored reflections of class 1
extern int OmittedCount;             // 5: stored reflections of negative class
extern float ReflectionCutoff;       // 6: n of the observation criterion F >= n sigma(F); 0 none
extern int nstr;                     // 7: strong reflections used by phasing
extern int DefaultStrongCount;       // 8: strong reflections chosen by the data job
extern int WeakReflectionCount;      // 9: weak reflections for the weak phase relations
extern FixedArray<int, 3> MaxIndex;  // 10-12: largest |h|, |k|, |l|; -100 before merging
extern FixedArray<int, 3> InvariantWork;  // 13-15: kept by the invariant calculation
extern int ResultOutputSwitch;       // 18: final output steps run only while it is 1
extern int KnownPhasesMode;          // 19: 1 when the phases of a reference structure are known
extern float OverallB;               // 20: Wilson B, square Angstrom
extern float OverallScale;           // 21: Wilson absolute scale; -99 not determined
extern float TripletScale;           // 22: sigma3 sigma2^(-3/2) of the cell content
extern float CurrentRFactor;         // 28: R of the current model, percent
extern float WR2Factor;              // 29: wR2 of the last least squares, percent
extern float GoodnessOfFit;          // 30: S of the last least squares
extern FixedArray<float, 5> DerivativeTripletScale;  // 41-45: per derivative data set
extern FixedArray<int, 3> ExtendedMaxIndex;          // 46-48: largest indices with generated ones
extern float ShiftMax;               // 55: largest shift/s.u. of the last cycle
extern float ShiftMean;              // 56: mean shift/s.u. of the last cycle
extern float DensityMax;             // 57: highest density of the last difference map, e/A^3
extern float DensityMin;             // 58: lowest density of that map
extern float DensityRms;             // 59: r.m.s. density of that map
extern int ObservedDataKind;         // 60: 1 amplitudes, 2 intensities; -1 at run start
extern int PseudoTranslationFound;   // 61: positive when pseudo-translation was found
extern float NormalisationLimit;     // 63: limit from the statistics of the normalised amplitudes
extern int SigmasPresent;            // 64: 1 when the data carry standard deviations
extern int RadiationKind;            // 65: 0 X-rays, 1 neutrons, 2 electrons
extern int ProjectionAxis;           // 66: 0 three-dimensional; 1-3 the index that is always 0
extern FixedArray<int, 4> GridLimits;  // 67-70: N, N^2, N^3, N/2
extern int DataKind;                 // 72: 0 native, 1 anomalous, 2 isomorphous derivative data
extern float SubstructureTripletScale;  // 73: sigma3 sigma2^(-3/2) of the anomalous scatterers
extern float DataResolution;         // 74: resolution limit of the data, Angstrom
extern int numbgen;                  // 75: generated reflections, counted in nrefl and nrefltot
extern int StructureType;            // 76: size class 1-7
extern int TwinData;                 // 82: 1 after the twin sub-directive
extern int RandomSeed;               // 102: state of the random-number generator of the trials
extern int ReadReflectionCount;      // 103: reflections read before merging
extern float MergeRint;              // 104: Rint(F) of the merged equivalents, percent
extern float LowResolutionLimit;     // 105: d of the smallest s2 of the stored reflections
extern float HighResolutionLimit;    // 106: d of the largest s2

constexpr int kSavedRunParameterWords = 106;
constexpr int kSavedRunParameterBytes = 4 * kSavedRunParameterWords;
constexpr int kReservedRunParameterWord = 83;

// The spare words of the record by word number (16, 17, 23-27, 31-40, 49-54, 62, 71, 77-81,
// 84-101); the entries of other words are not used. Word 23 receives the number of refined
// parameters of the last least-squares set-up, word 54 is set to 1 by the main program.
extern FixedArray<std::int32_t, kSavedRunParameterWords> RunParameterSpare;

// The saved copy, word n as its 32-bit pattern (reals in IEEE single precision).
extern FixedArray<std::uint32_t, kSavedRunParameterWords> SavedRunParameters;

// Copies every field into its word; word 83 is left as it is.
void SaveRunParameters();
// Copies every word but 83 back into its field and marks the reflections as loaded (flag 6 = 1).
void RestoreRunParameters();
// Restores, re-applies the observation cutoff to the stored reflection list (classes and the
// three class counts), sets ReflectionCutoff to it and saves again. LsqDataCut receives the
// restored cutoff rounded to the nearest integer.
void RestoreAltRunParameters(int cutoff);

// The saved copy as the run-state file carries it: 424 bytes, little-endian.
std::array<unsigned char, kSavedRunParameterBytes> SavedRunParametersBytes();
void SetSavedRunParametersFromBytes(std::span<const unsigned char, kSavedRunParameterBytes> bytes);

// Sets flag i of LoadedDataStatus to 0; a number outside 1..100 changes nothing.
void ClearDataFlag(int i);
// Mode 1 sets the job flag (45) of LoadedDataStatus; other modes change nothing.
void SetJobFlag(int mode);

// Whether a working-set task 10-14 takes a reflection of the given class: 10 class 0 only, 11
// all, 12 all but class 1, 13 all but negative classes, 14 class 1 only.
bool TaskSelectsClass(int task, int reflection_class);

// Writes StoredWeight, StoredPhase and StoredFcalc: mode 9 or less every entry 1..nrefltot from
// the same position; mode 10-14 the entries that the task selects, the i-th selected entry from
// position i; mode 15 or more nothing.
void StoreSelectedReflectionValues(int mode, std::span<const float> weights, std::span<const int> phases,
                                   std::span<const float> fcalc);
// StoredFcalc and StoredWeight of entries 1..nreflDim; with generated reflections, phases given
// with the data and nrefl < nreflDim, the entries beyond nrefl take fcalc as observed amplitude.
void StoreReflectionVectors(std::span<const float> fcalc, std::span<const float> weights);
// StoredPhase and StoredRefPhase of entries 1..nrefl.
void StoreModelPhases(std::span<const int> phases, std::span<const int> reference_phases);
// StoredF and StoredSigmaF of entries 1..nrefl.
void StoreObservedAmplitudes(std::span<const float> amplitudes, std::span<const float> sigmas);
// Reference phases of entries 1..nreflDim, centric ones projected onto their allowed pair, in
// 1..360; with calculated data or mode 1 also the amplitudes as observed data.
void StoreReferencePhases(int mode, std::span<const int> phases, std::span<const float> amplitudes);
// The loops above stop at the end of the shortest vector they read or write.

// Miller-index packing: code = (h + 512) PackMultiplierH + (k + 512) PackMultiplierK + (l + 512).
extern int PackMultiplierH;  // 1050625 = 1025^2
extern int PackMultiplierK;  // 1025
constexpr int kMaxPackedIndex = 512;
// The code of (h, k, l), or -1 when an index lies outside -512..512 and cannot be packed.
int PackMillerIndex(int h, int k, int l);
void UnpackMillerIndex(int code, int& h, int& k, int& l);

// Backup of the pseudo-translation state of the normalisation, in memory only: words 1-3 the
// three reals, 4-15 the twelve condition words, 16 an integer of the caller.
extern FixedArray<std::uint32_t, 16> PseudoTranslationBackup;
// Mode 0 clears words 1-15, mode 1 saves the state and value, any other mode restores the state
// and returns word 16 in value. Every call sets flag 19 of LoadedDataStatus.
void SaveStateBlock(int mode, int& value);

// Every run parameter and the saved record back to their definitions.
void ResetRunParameters();

}  // namespace ket
