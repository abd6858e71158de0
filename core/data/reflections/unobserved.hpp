// The reflections allowed by the space group inside the resolution limit that were not measured:
// counted per resolution shell and, when asked, appended to the reflection work file as generated
// reflections (F 0, sigma -1) for the extrapolation to fill later.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

namespace unobserved {
// d limits of the resolution shells: a value belongs to the first shell whose limit is strictly
// below its d.
extern FixedArray<float, 25> ShellLimits;
}  // namespace unobserved
// Rows: 1 groups of equivalents, 2 unmeasured, 3 generated, 4 generated with d >= the data's dmin.
extern FixedArray<int, 4, 25> ShellCountTable;
void SetShellLimits();
// The shell of d (1..25), 0 when d lies at or below the last limit.
int ShellOfSpacing(float d);

namespace unobserved {
// Unmeasured reflections found (generated ones when reflections are generated).
extern int UnobservedCount;
}  // namespace unobserved

// The half-box index grid of the merging: cell h Mh + k Mk + l (from 1), Mk = 2 lmax + 1,
// Mh = (2 kmax + 1) Mk, hmax Mh + kmax Mk + lmax cells.
extern Array<int> HklIndexGrid;
extern long GridMultiplierH;
extern long GridMultiplierK;
extern long GridSize;
// Sets the multipliers and size from MaxIndex and allocates the grid cleared; ends the run with
// "ibig Allocation error" when it cannot be held.
void AllocateIndexGrid();
void ReleaseIndexGrid();
long GridCell(int h, int k, int l);

// Marks the grid cell of every stored reflection with non-negative F.
void MarkObservedReflections();
// Walks the asymmetric part of the index box for unmeasured reflections inside rho_limit; with
// generation on, appends those with d >= generation_limit to the work file.
void CheckUnobservedReflections(float rho_limit, float generation_limit);

}  // namespace ket
