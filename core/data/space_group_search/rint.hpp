// R-int of the Laue classes of one crystal-system setting: how well the reflections that each
// class makes equivalent agree. The reflections sit in a store of rows of 26 doubles that the
// sorts reorder whole; an index box over -H..H, -K..K, -L..L marks the positions that a class's
// operators reach. Class 1 compares each orbit with its mean; a higher class compares the values
// that its further operators find in the box with the class-1 mean of the representative.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Fields of a row of the reflection store.
namespace rint_store {
constexpr int kWidth = 26;
constexpr int kH = 1, kK = 2, kL = 3, kF = 4, kSigma = 5;
constexpr int Value(int q) { return 5 + q; }  // the quantity compared under class q
constexpr int Key(int q) { return 10 + q; }   // equivalence key under class q; negated on members
constexpr int kReference = 16;                // class-1 mean of the row's orbit (or its own value)
}  // namespace rint_store

// store(field, row): a row is contiguous, so the sorts move rows whole.
using ReflectionStore = Array<double, 2>;
// box(h, k, l) over -H..H, -K..K, -L..L. Below zero a cell is free: -1 untouched, -|v| visited.
using IndexBox = Array<float, 3>;

constexpr int kMaxClassOperators = 96;
using ClassOperatorStore = FixedArray<int, kMaxClassOperators, 3, 3>;

// Half sizes of the index box (also read by the twin tests).
extern int LaueBoxH, LaueBoxK, LaueBoxL;
// The rotations of the current group, transposed so that they act on column indices.
extern ClassOperatorStore LaueClassOperators;
// Results of the classes of the setting last tested.
extern FixedArray<float, 5> LaueRint;              // percent; -99 when it cannot be computed
extern FixedArray<int, 5> LaueIndependentCount;
// Class 1: reflections without an equivalent. Higher classes: class-1 representatives whose
// further operators found no data in the box.
extern FixedArray<int, 5> LaueSingleCount;
extern int AcceptedReflectionCount;  // rows put into the store
// Sums of the class being walked: sum of P and of |P - o|.
extern double LaueSumP, LaueSumDeviation;

// The cell of (h, k, l), or nullptr outside the box (such a position holds no data and is never
// written, so a box too small loses comparisons rather than memory).
float* BoxCell(IndexBox& box, int h, int k, int l);
// Allocates the box (stopping the run with "sSphere Allocation error" on failure or beyond the
// memory budget) and fills it with -1.
void AllocateIndexBox(IndexBox& box, int h_half, int k_half, int l_half);

// Makes the group of class q (its 16-character symbol) current: left-justified, lower-cased,
// blanks collapsed, then set up. The twin tests set up their simulated groups the same way.
void SetupLaueClassGroup(int q);
// Half sizes of the box: the largest components that the rotations of every class of the cell's
// crystal system give from the corner (hmax, kmax, lmax); restores the run parameters after each class.
void SizeLaueIndexBox(int& h_half, int& k_half, int& l_half);

// Clears the store and copies h, k, l, F and sigma(F) of working reflections 1..n into its rows
// (no more rows than it has); returns the rows filled.
int CopyWorkingReflections(ReflectionStore& store, int n);
void FillReflectionStore(ReflectionStore& store);
void LoadLaueClassOperators(int q, ClassOperatorStore& ops);
void SpreadOverOrbit(IndexBox& box, int h, int k, int l, float v, int q, const ClassOperatorStore& ops);
void CollectOrbitEquivalents(ReflectionStore& store, IndexBox& box, int q, int row);
void RintFirstLaueClass(ReflectionStore& store, int n);
void RintHigherLaueClass(ReflectionStore& store, int n, int q);
// Diminishing-gap exchange sort of rows 1..n on field (gaps n/2, n/4, ..., 1, passes repeated at
// each gap until none exchanges): descending exchanges a row whose key is below the one g rows
// on, ascending one whose key is above; rows of equal keys are never exchanged directly.
void SortStoreRows(ReflectionStore& store, int n, int field, bool descending);
void SortReflectionStore(ReflectionStore& store, int n, int field);  // descending
// Raises h, k, l to the largest absolute components that operators 1..n give from the corner
// (hmax, kmax, lmax) of the data.
void RaiseToCornerImages(const ClassOperatorStore& ops, int n, int& h, int& k, int& l);
// Every class of the loaded setting; n: the rows on entry, the class-1 representatives on return.
void RintOfLaueClasses(ReflectionStore& store, IndexBox& box, int& n);

// The Laue box, operators and agreement values back to their definitions.
void ResetRint();

}  // namespace ket
