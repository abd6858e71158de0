// The working reflection set: PrepareWorkingReflections rebuilds the working list (Riflessi) from
// the stored list (RiflessiNew) for a task code, which says which reflections are taken, in which
// order, on which scale and with which derived values. The copy always runs from the stored list
// into the working list.
//
// Names: the working list's fields are those of core/blocks/riflessi.hpp (MillerIndices, Eobs,
// Fobs, SigmaFobs, ReferencePhase = the phase read with the data, Phase = the current phase,
// CalcAmplitude, CentricCode, ReflectionS2, ...); the counts those of the run parameters
// (nrefltot reflections stored, nrefl measured, AddedReflectionCount added after them and
// numbgen generated ones after those, nstr strong ones to
// phase, nreflDim the capacity).
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/run_parameters.hpp"

namespace ket {

// Working vectors that only the normalisation and the working set use, kept beside the working
// list and sized to its capacity by EnsureWorkingVectors.
extern Array<float> QCopyA;        // unscaled normalised intensity; rho during renormalisation
extern Array<float> QCopyB;        // the same; E during renormalisation
extern Array<int> EquivalentCode;  // task 3: sign x (100 op + restriction); task 2: first position
                                   // of the same stored reflection; selection mask elsewhere
extern Array<int> ParentPosition;  // task 3: position of the first equivalent
extern Array<float> FListWork;     // F values sorted for the F-limit table
// Brings the five vectors to the capacity of the working list (never shrinks them).
void EnsureWorkingVectors();

// Extended (generated) reflections stored after the added ones, up to nrefltot: the run
// parameter numbgen under the name the reflection input and the working set give it.
inline int& ExtendedReflectionCount = numbgen;
// Settings read by the tasks.
extern int ExpandToP1;              // 1: generate all symmetry equivalents
extern int ExpansionOperatorCount;  // operators applied by the equivalent generator
extern int PhasingReflectionLimit;  // position limit of the E-threshold test of task 3
extern int LowResolutionMode;       // 1: every reflection counts as strong in task 3
extern float StrongFThreshold;      // amplitude above which a reflection is strong (task 3)
// Counts that the tasks produce (not part of the restored run parameters).
extern int StrongHeadCount;          // strong reflections at the head of the working list
extern int StrongECount;             // working reflections with E >= 0.8
extern int SelectedReflectionCount;  // reflections copied by tasks 10-14
extern int PhasingReflectionCountSaved;
extern int IndexGridRow, IndexGridPlane, IndexGridOffset;  // linear index h plane + k row + l + offset

// Rebuilds the working list for task 1-6, 10-14 or 33 (other codes only restore the run
// parameters). status 0, or -1 when no reflections are loaded.
void PrepareWorkingReflections(int& status, int& task);

// 70 % of a count as the phasing takes it: float(n) x 0.7f truncated toward zero.
int SeventyPercent(int n);

// The working-set copies released and the selection values back to their definitions.
void ResetWorkingSet();

}  // namespace ket
