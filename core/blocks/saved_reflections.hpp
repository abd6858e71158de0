// Three blocks of reflection data. Riflessi_c: the calculated reflection list, every index
// generated from the cell up to a resolution limit with a dense look-up from Miller indices to
// reflection numbers, the model's calculated intensities and amplitudes and, for a model with
// atoms, the index tables of the reflections selected for the rotation and translation searches.
// Riflessi_mio: copies of those tables (and of the rotation weights) that the clustering of
// rotation trials saves and puts back. Riflessi_App: copies of the working list's phases, phase
// weights and normalised amplitudes kept by the direct-methods stage loop.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Riflessi_c; one of its names is taken by the working reflection list, so the block has its
// own namespace.
namespace riflessi_c {

// Reflections of the calculated list (n).
extern int CalcReflCount;
// Largest |h|, |k|, |l| (H, K, L), copied from the reflection data when the block is allocated,
// and the packing of a canonical index: h IndexStrideH + k IndexStrideK + l, 1..IndexTableLength.
extern int MaxIndexH;
extern int MaxIndexK;
extern int MaxIndexL;
extern int IndexStrideH;      // (2K + 1)(2L + 1)
extern int IndexStrideK;      // 2L + 1
extern int IndexTableLength;  // L + H (2K + 1)(2L + 1) + K (2L + 1)

// In allocation order; N = nreflDim, m = operators of the saved space group's full list.
extern Array<int, 2> CalcHkl;           // (3, n)
extern Array<int> HklIndexTable;        // (IndexTableLength)
extern Array<float> CalcIntensity;      // (n)
extern Array<float> CalcAmplitude;      // (n)
extern Array<int> TraReflIndex;         // (N)
// Present only while the model has atoms.
extern Array<int, 3> SelHklPair;        // (3, 2, N)
extern Array<int> RotReflIndex;         // (N)
extern Array<int, 4> SymHklTable;       // (4, m, 3, N)
extern Array<float> CalcE2;             // (n)
extern Array<float> CalcS2;             // (n)
// Allocated by the translation searches themselves (2, p); released with the block.
extern Array<float, 2> TraslaWork;

}  // namespace riflessi_c

// Packed index of (h, k, l) made canonical (h > 0, or h = 0 and k > 0, or h = k = 0 and l > 0)
// with the strides of the allocated block; 0 for (0, 0, 0).
long CanonicalPackedIndex(int h, int k, int l);

// Mode 1 sets the index-table variables and allocates the absent arrays (the model-dependent ones
// only while the current stored model has atoms), then clears the look-up table, the intensities and
// amplitudes and, with a model, CalcE2 and CalcS2. Any other mode releases each group that exists.
void AllocRiflessi_c(int mode);
// Every array released and the index-table variables back to their start.
void ResetRiflessi_c();

// Riflessi_mio: saved copies.
extern Array<int, 3> SavedSelHklPair;
extern Array<int> SavedRotReflIndex;
extern Array<int, 4> SavedSymHklTable;
extern Array<int> SavedTraReflIndex;
extern Array<float, 2> SavedRotWeightPair;

// Mode 1 saves the four index tables and RotWeightPair (a copy of an absent source is released);
// any other mode puts back both the contents and the allocation state of the sources as saved
// and releases the copies.
void AllocRiflessi_mio(int mode);
// The saved copies released.
void ResetRiflessi_mio();

// Riflessi_App, extent nreflDim each.
extern Array<int> AppPhase;      // phases, integer degrees
extern Array<float> AppWeight;   // phase weights
extern Array<float> AppE;        // normalised amplitudes

// Mode 1 allocates the three vectors unless AppPhase exists, then clears them; any other mode
// releases them.
void AllocRiflessi_App(int mode);
// The three arrays released.
void ResetRiflessi_App();

}  // namespace ket
