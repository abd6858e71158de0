// Riflessi: the working reflection list, one entry per reflection of the set the current task
// works on. It is rebuilt from the stored list RiflessiNew for every task: the task sets
// nreflDim, AllocRiflessi(1) makes the list exist and all zero, the working-set preparation fills
// it and the normalisation sorts it into decreasing Eobs. Entries 1..nrefl are valid; every
// per-reflection array has the block's one capacity as its reflection extent.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/run_parameters.hpp"

namespace ket {

// Reflection extent of the list to allocate (as a rule the reflections of the whole set).
extern int nreflDim;
// Derivative data sets (1 for twinned data): second extent of the data-set group.
extern int DerivativeCount;

// Core group, in allocation order (n = capacity).
extern Array<int> ReflectionClass;          // 0 observed, 1 unobserved, negative omitted
extern Array<int, 2> MillerIndices;         // (3, n): h, k, l of reflection j in column j
extern Array<float> Eobs;                   // |E|; the list is sorted on it after normalisation
extern Array<float> Fobs;                   // observed F
extern Array<int> CentricCode;              // 1 acentric; 2-13 phase restricted to (c-1)15 or +180
extern Array<float> SigmaFobs;              // sigma(F)
extern Array<int> ReferencePhase;           // phase read with the data, degrees (0 none)
extern Array<float> ReflectionS2;           // (sin(theta)/lambda)^2
extern Array<int> InResolutionRange;        // 1 inside the resolution range of the current step
extern Array<int> EobsOrder;                // permutation carried along by the sort on Eobs
extern Array<int> Phase;                    // current phase, degrees 1-360
extern Array<float> CalcAmplitude;          // calculated amplitude of the current model or phase set
extern Array<float> ModelFcalc;             // calculated amplitude of the current model (R factors)
extern Array<float> CalcFom;                // figure of merit from |Eobs| and calculated E
extern Array<float> Epsilon;                // statistical weight
extern Array<float> Weight;                 // phase weight; least-squares weight in refinement
extern Array<float> MapCoefficient;         // amplitude coefficient of the next map
extern Array<float> MapCoefficient2;        // second coefficient of maps that need two
extern Array<int> Multiplicity;             // distinct symmetry equivalents
extern Array<int> SavedPhase;               // copy of Phase while a procedure replaces it
extern Array<float> AltCalcAmplitude;       // work vector of the figure-of-merit routines
extern Array<float> SigmaACopy;             // copy of SigmaA
extern Array<float> SigmaA;                 // sigmaA by resolution for the current model
extern Array<float> FomArgument;            // 2 Eobs Ecalc
extern Array<int> WorkingPhaseCopy;         // copy of Phase when a phase set becomes the working one
extern Array<float> PhaseDifference;        // |difference| of two phase sets, 0-180 degrees
extern Array<float> PhasingWork;            // work vector of phasing procedures
extern Array<float> MapAmplitude;           // amplitude used in place of Fobs by some steps
extern Array<float> FobsSquared;            // observed F^2
extern Array<float> SigmaFobsSquared;       // sigma(F^2)
extern Array<int> ReflectionList;           // reflection numbers used by SF and LSQ steps; 0 skipped
extern Array<float> TrialCalcAmplitudeCopy;  // copies taken and put back around a VLD/MDM trial
extern Array<float> TrialWeightCopy;
extern Array<int> TrialPhaseCopy;
extern Array<float> FomWork;                // work vector of the final figure of merit
extern Array<float> SavedWeight;            // copy of Weight
extern Array<float> DataSetWeightCopy;      // copies for anomalous or derivative data
extern Array<int> DataSetPhaseCopy;
extern Array<float> CalcAmplitudeCopy;      // copy of CalcAmplitude while it holds calculated E
extern Array<float> CalcE;                  // calculated E
extern Array<float> FreeRSetNumber;         // free-R subset 0-19
extern Array<float> FinalEdmWeight;         // weight of the final EDM recycling
extern Array<float> SigmaACalcE;            // calculated E of the partial model for sigmaA
extern Array<float, 2> ReplacementWork;     // (n, 10) of the molecular-replacement stages
extern Array<float> ReplacementWork2;

// Data-set group (m = DerivativeCount), present while DataKind is not 0 or TwinData is 1.
extern Array<float, 2> DerivF;              // (n, m) derivative amplitudes
extern Array<float, 2> DerivSigmaF;
extern Array<float, 2> DerivThird;
extern Array<float, 2> NormDerivF;          // the same in the order of the working list
extern Array<float, 2> NormDerivSigmaF;
extern Array<float, 2> NormDerivThird;
extern Array<float> NativeF;                // native Fobs and sigma with derivative data
extern Array<float> NativeSigmaF;
extern Array<int> SigmaAShell;              // resolution shell of the sigmaA estimation
extern Array<float> SigmaAWork;

// Extended group: work vectors of the EDM recycling and the extrapolation, allocated and
// released only by AllocExtendedReflectionArrays. The spare vectors are never allocated.
extern Array<float> ExtendedWork1, ExtendedWork2, ExtendedWork3, ExtendedWork4, ExtendedWork5,
    ExtendedWork6, ExtendedWork7, ExtendedWork8, ExtendedWork9, ExtendedWork10, ExtendedWork11,
    ExtendedWork12, ExtendedWork13, ExtendedWork14, ExtendedWork15, ExtendedWork16, ExtendedWork17,
    ExtendedWork18, ExtendedWork19, ExtendedWork20, ExtendedWork21;
extern Array<float> ExtendedSpare1, ExtendedSpare2, ExtendedSpare3, ExtendedSpare4, ExtendedSpare5;

// Mode 1: allocates the list for max(nreflDim, its capacity) reflections (it never shrinks),
// brings every member to that capacity, keeps the data-set group as DataKind and TwinData select,
// clears every element and sets the reflection-data flag to 2. Any other mode releases every
// array of the core and data-set groups that is allocated and sets the flag to 0.
void AllocRiflessi(int mode);
// Both groups and the extended work arrays released and the sizes back to their start.
void ResetRiflessi();
// Brings the core group, and the data-set group when selected, to the given extents; releases the
// data-set group when it is not selected. Stops the run with "Riflessi Allocation error" when
// memory runs out.
void AllocRiflessiArrays(int count, int data_kind, int twin_data, int derivative_count);

// Reflection capacity of the allocated list (0 when it is not allocated).
int RiflessiCapacity();

}  // namespace ket
