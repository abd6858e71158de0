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
namespace unobserved {
// hmax, kmax, lmax of the grid allocated last.
extern FixedArray<int, 3> GridBox;
}  // namespace unobserved

// The memory that the index grid and the unmeasured reflections generated may take: 1 GiB. The
// grid takes 4 bytes per index of its half box, so the budget holds a box of 400 indices along
// each axis (a 400 Angstrom cell measured to 1 Angstrom), beyond any data set measured; a larger
// box comes from wrong indices or an impossible resolution, and would take minutes to walk.
constexpr long kIndexSearchBudgetBytes = 1L << 30;
// What a generated reflection takes in the reflection lists (about 60 four-byte words).
constexpr long kBytesPerListedReflection = 256;

// Sets the multipliers and size from MaxIndex and allocates the grid cleared; ends the run with
// "ibig Allocation error" when it cannot be held.
void AllocateIndexGrid();
// Status -1 with an error box when the grid of MaxIndex would pass the memory budget.
void CheckIndexGridBudget(int& status);
// The grid of the search for unmeasured reflections inside rho_limit: the box of the resolution
// sphere, within MaxIndex, and never smaller than the box of the measured indices. Status -1 with
// an error box when the sphere reaches indices that the packed codes cannot hold, or when the
// grid, and with generate the reflections generated, would pass the memory budget.
void AllocateSearchGrid(const FixedArray<int, 3>& measured, float rho_limit, bool generate, int& status);
void ReleaseIndexGrid();
long GridCell(int h, int k, int l);

// Marks the grid cell of every stored reflection with non-negative F.
void MarkObservedReflections();
// Walks the asymmetric part of the index box of the grid for unmeasured reflections inside
// rho_limit; with generation on, appends those with d >= generation_limit to the work file.
void CheckUnobservedReflections(float rho_limit, float generation_limit);

// The index grid released and the shell tables and grid sizes back to their definitions.
void ResetUnobserved();

}  // namespace ket
