// PseudoStuff: the arrays of the pseudo-translation analysis of the normalisation. Each of the 74
// candidate slots describes a pseudo-translation by the reflection condition it imposes: one to
// three generators (u, v, w, d), and (h, k, l) is in the candidate's class when u h + v k + w l is
// a multiple of d for every generator. Slots 1-72 hold the built-in candidates (slot 1 admits
// every reflection), slot 73 a candidate the user gives, slot 74 never a candidate. Unused
// generator positions hold (1, 1, 1, 1).
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kPseudoSlotCount = 74;
constexpr int kPseudoBuiltInCount = 72;
constexpr int kPseudoClassGroups = 12;  // groups of equal key per candidate in PseudoClassTable
constexpr int kPseudoEquivRows = 48;    // 24 operators, doubled for centric data

extern Array<float> PseudoInSum;           // sum of weight x intensity of the in-class reflections
extern Array<float> PseudoOutSum;          // the same outside the class
extern Array<float> PseudoScore;           // ranking score PseudoInSum / PseudoOutMean
extern Array<float> PseudoOutDeficit;      // scale factor minus PseudoOutScaled
extern Array<float> PseudoOutScaled;       // scale factor times PseudoOutMean
extern Array<float> PseudoClassDeficit;    // scale factor minus PseudoClassScaled
extern Array<float> PseudoClassScaled;     // scale factor times the class-table estimate
extern Array<float> PseudoOutMean;         // PseudoOutSum / PseudoOutWeight
extern Array<float, 3> PseudoClassTable;   // (12, 3, 74): (g,1,c) key, (g,2,c) sum w I, (g,3,c) sum w
extern Array<int> PseudoInWeight;          // sum of integer weights in the class
extern Array<int> PseudoOutWeight;         // the same outside
extern Array<int> PseudoRanking;           // candidate numbers in ranking order (0 unusable)
extern Array<int> PseudoStatus;            // 0 usable, 1 nothing outside the class, 2 degenerate
extern Array<int> PseudoAdmitted;          // c, or the equivalent candidate whose result c takes
extern Array<int> PseudoGeneratorCount;    // generators of each candidate
extern Array<int> PseudoClassCount;        // groups in use in PseudoClassTable
extern Array<int, 2> PseudoGenerators;     // (12, 74): generators 1-3 in words 1-4, 5-8, 9-12
extern Array<int, 2> PseudoEquivIndices;   // (48, 3): the examined (h, k, l) under each operation

// Mode 1 allocates the block, which must not exist yet, writes the built-in candidates and clears
// the rest (PseudoAdmitted and PseudoEquivIndices are left to the analysis); any other mode
// releases the block when PseudoGenerators exists. Failures write "PseudoStuff Allocation
// Error" or "PseudoStuff Deallocation Error" to standard output and stop the run.
void AllocPseudoStuff(int mode);
// Every array released.
void ResetPseudoStuff();

// Adds weight x intensity and weight to the group of candidate whose key equals key within
// 0.001, opening a new group when none does. A candidate has room for 12 groups: a further
// distinct key is not stored and the result is false, so that the caller can say so.
bool AddPseudoClassEntry(int candidate, float key, float weighted_intensity, float weight);

}  // namespace ket
