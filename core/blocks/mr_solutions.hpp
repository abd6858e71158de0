// FinalSolution: the solutions of the molecular-replacement procedure in their final form, one
// record per solution giving the rotation and translation of every copy of every search model,
// the solution's figures of merit and the rotation trial each copy came from.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// m = MRModelCount, c = the largest copy count of the models.
struct FinalSolutionRecord {
  Array<float, 3> Angles;        // (3, m, c): rotation angles, radians
  Array<float, 3> Translation;   // (3, m, c): fractions of the cell edges
  float Corr = 0.0f;             // correlation coefficient
  float TFom = 0.0f;             // translation score; the listings rank by it
  float Mpe = 0.0f;              // mean phase error against a reference structure
  Array<int, 2> TrialNumber;     // (m, c): the rotation solution of each copy
};

// Records to allocate, set by the caller just before the allocation.
extern int FinalSolutionCount;
extern Array<FinalSolutionRecord> FinalSolution;

// Largest of MRModelCopies(1..MRModelCount); 0 when that is negative or there is no model.
int MaxModelCopies();

// Mode 1: when the vector is absent, allocates it with FinalSolutionCount records and gives each
// record its array fields for the current model and copy counts; then, also for a vector kept
// from an earlier call, clears the array fields (Corr, TFom and Mpe are left alone). Any other
// mode releases the records and the vector.
void AllocFinalSolution(int mode);
// The records released and the count back to its start.
void ResetFinalSolution();

}  // namespace ket
