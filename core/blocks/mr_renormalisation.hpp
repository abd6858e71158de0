// ArraysMR: the work arrays of the molecular-replacement renormalisation, which cuts a reflection
// list into resolution shells and rescales the normalised amplitudes shell by shell. Its arrays
// carry the names of the shell-statistics block, so they live in their own namespace.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {
namespace arrays_mr {

// Resolution shells (10 to 100), set just before the allocation.
extern int NShell;

// In allocation order; n = reflections of the list that the mode names.
extern Array<float> ReflResolution;      // (n): d = 0.5 / sqrt(s^2)
extern Array<int> ReflShell;             // (n)
extern Array<float> ReflNormAmplitude;   // (n)
extern Array<float> ReflSortKey;         // (n)
extern Array<int> ReflSortOrder;         // (n)
extern Array<float, 2> ShellLimits;      // (NShell, 2): smallest and largest d
extern Array<float> ShellMeanWork;       // (NShell)
extern Array<float> ShellScale;          // (NShell): 1 after every allocation

}  // namespace arrays_mr

// Modes 1 (calculated list), 3 (reflections of the translation stage) and -1 (working list)
// allocate the absent arrays with that list's size, clear them and set ShellScale to 1; mode 2
// releases the block. Other modes do nothing.
void AllocArraysMR(int mode);
// Every array released and NShell back to its start.
void ResetArraysMR();

}  // namespace ket
