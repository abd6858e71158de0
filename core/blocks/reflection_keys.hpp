// Isr and InvarStuff: the reflection key table, through which a stage finds a reflection from
// its Miller indices, and the tables of the structure invariants.
//
// The packed key of (h, k, l) is h KeyStrideH + k KeyStrideK + l with KeyStrideK = 2L + 1 and
// KeyStrideH = (2K + 1)(2L + 1), H, K, L the largest absolute indices in use. Within the limits
// every triple has its own key and Friedel opposites have keys of opposite sign; the table is
// indexed by the absolute key, so one entry serves the pair. (0, 0, 0) has key 0 and no entry.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Size variables; a value of 0 or less gives an empty array.
extern int ReflectionKeyCount;  // largest absolute key: the key of (H, K, L)
extern int KeyStrideK;          // 2L + 1
extern int KeyStrideH;          // (2K + 1)(2L + 1)
extern int EquivCapacity;       // entries of the equivalents arrays

constexpr int kTripletCapacity = 300000;
constexpr int kQuartetCapacity = 90000;

// Isr.
extern Array<int> ReflectionKeyTable;  // (ReflectionKeyCount): entry of each absolute key, 0 none

// InvarStuff; the equivalents arrays are indexed by (r - 1) nsym + s.
extern Array<int> EquivKey;  // key of the equivalent; 0 repeats an earlier one
extern Array<int> EquivH;
extern Array<int> EquivK;
extern Array<int> EquivL;
extern Array<int> EquivShift;            // phase shift in units of 15 degrees, 0-23
extern Array<int, 2> TripletTable;       // (3, 300000): one packed triplet per column
extern Array<int, 2> QuartetTable;       // (7, 90000): one packed quartet per column
extern Array<float> TripletStrength;     // (300000): strength after the probability formula
extern Array<float> TripletStrengthRaw;  // (300000): strength before it

// Mode 1 allocates ReflectionKeyTable when absent (contents left to the stage that fills it);
// any other mode releases it. Failures write "Isr Allocation error " to the listing unit or "Isr
// DeAllocation Error" to standard output and stop the run.
void AllocIsr(int mode);
// The Isr step first; then mode 1 allocates the nine invariant arrays that are absent and clears
// all nine (not the key table), any other mode releases those that are allocated. An allocation
// failure writes "InvarStuff Allocation error " and an "Errors " line with the ten status words to
// the listing unit; a release failure "InvarStuff DeAllocation Error" to standard output; both
// stop the run.
void AllocInvarStuff(int mode);
// Isr and InvarStuff released and the limits and capacity back to their start.
void ResetInvarStuff();

// Sets KeyStrideK, KeyStrideH and ReflectionKeyCount for the index limits (largest absolute h,
// k, l, none negative). The arithmetic is done in 64 bits: when the largest key would not fit in
// 32 bits (a very large cell at high resolution) nothing is changed and the result is false.
[[nodiscard]] bool SetReflectionKeyLimits(int max_h, int max_k, int max_l);
// Packed key of (h, k, l) with the current strides; the indices must lie within the limits.
int PackedReflectionKey(int h, int k, int l);
// The table entry of (h, k, l), the absolute key; false for (0, 0, 0) and for indices outside
// the limits of the current strides.
bool ReflectionKeyEntry(int h, int k, int l, int& entry);
// The indices of a packed key of the current strides.
void UnpackReflectionKey(int key, int& h, int& k, int& l);
// Entries of the equivalents arrays: the operator count (without inversion) times the strong
// plus the weak reflections, at least 8000.
int EquivCapacityFor(int operator_count, int strong_count, int weak_count);

}  // namespace ket
