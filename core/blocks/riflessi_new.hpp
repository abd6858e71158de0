// RiflessiNew: the stored copy of the whole reflection set, one entry per unique reflection in
// the order the data job left it. The working list Riflessi is rebuilt from it for every task
// and the normalisation writes the sorted working list back into it. Group A always exists while
// the block is allocated, group B while DataKind is not 0, group C while DataKind is 2 or
// TwinData is 1. Beside it: the table of atomic scattering factors at the working reflections.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/riflessi.hpp"

namespace ket {

// Group A (n = nreflDim).
extern Array<int, 2> StoredHkl;            // (3, n)
extern Array<float> StoredF;
extern Array<float> StoredFSquared;
extern Array<float> StoredSigmaF;
extern Array<float> StoredSigmaFSquared;
extern Array<float> StoredE;
extern Array<float> StoredSpareReal;       // always 0
extern Array<float> StoredS2;
extern Array<float> StoredFcalc;
extern Array<float> StoredWeight;
extern Array<int> StoredRefPhase;          // 1-360; 0 when the data carry no phases
extern Array<int> StoredPhase;
extern Array<int> StoredSpareInt;          // always 0
extern Array<int> StoredCentricCode;
extern Array<int> StoredClass;             // 0 observed, 1 unobserved, negative omitted
// Group B: always 0.
extern Array<float> AnomSpare1, AnomSpare2, AnomSpare3;
extern Array<int> AnomSpare4;
extern Array<float> AnomSpare5;
// Group C (m = DerivativeCount).
extern Array<float, 2> StoredDerivF;       // (n, m)
extern Array<float, 2> StoredDerivSigmaF;
extern Array<float, 2> StoredDerivThird;
extern Array<float, 2> DerivSpare1, DerivSpare2, DerivSpare3;  // always 0
extern Array<float> DerivSpareVec1, DerivSpareVec2, DerivSpareVec3;

// Mode 1: brings the groups that DataKind and TwinData select to nreflDim (and DerivativeCount)
// entries, releases the groups they do not select, and clears every element; stops the run with
// "RiflessiNew Allocation Error" when memory runs out. Any other mode releases every group that
// is allocated, whatever the switches.
void AllocRiflessiNew(int mode);
// The three groups and the scattering-factor table released, and nothing remembered of what
// the table was built from.
void ResetRiflessiNew();

// ScatteringFactorTable(t, j): the scattering factor of species t of the cell content at
// ReflectionS2(j) of working reflection j, t = 1..SpeciesCount, j = 1..nrefl.
extern Array<float, 2> ScatteringFactorTable;
// Builds the table, or rebuilds it when the species' scattering data, nrefl or the s2 values of
// the working list have changed since it was built; otherwise leaves it as it is.
void BuildScatteringFactorTable();

}  // namespace ket
