// Arrays: the work vectors of the resolution-shell statistics (five per reflection, three per
// shell), and PhaseStuff: the packed list of phase relationships of direct methods.
//
// Shells: the reflections 1 .. NreflDim ranked by ascending key and cut into NShell shells of
// m = NreflDim / NShell each, the last shell taking the rest (ShellPositions).
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

extern int NShell;                // number of resolution shells, set by the callers
extern int PhaseRelationsLength;  // length of iph, set by the invariant code before it allocates

// The number of reflections that enter the shell statistics. It is not nreflDim (the extent of
// the working list's arrays, which sizes these vectors) though the names differ only in case, so
// it lives in the block's own namespace.
namespace shell_vectors {
extern int NreflDim;
}  // namespace shell_vectors

extern Array<float> ReflResolution;     // resolution key of each reflection (d-spacing or s^2)
extern Array<int> ReflShell;            // shell number of each reflection
extern Array<float> ReflNormAmplitude;  // E: amplitude over the square root of the shell's scale
extern Array<float> ReflSortKey;        // the keys in ascending order
extern Array<int> ReflSortOrder;        // the reflection numbers in that order
extern Array<float> ShellMeanWork;      // per-shell work value
extern Array<float> ShellScale;         // per-shell mean squared amplitude; 1.0 after allocation
extern Array<float, 2> ShellLimits;     // (s, 1) smallest and (s, 2) largest key of shell s

extern Array<int> iph;  // four words per phase relationship

// Mode 1 allocates the block where absent, the per-reflection vectors with the larger of nreflDim
// and NreflDim, the per-shell arrays with NShell; then sets every array to 0 and ShellScale to
// 1.0. A kept block whose vectors are shorter than NreflDim cannot take the reflections: that is
// an allocation failure. Any other mode releases the block when ReflResolution exists. Failures
// write "Arrays Allocation error" to the listing unit or "Arrays DeAllocation Error" to standard
// output and stop the run.
void AllocArrays(int mode);
// Every array released and the sizes back to their start.
void ResetArrays();
// Mode 1 allocates iph with PhaseRelationsLength when absent and sets it to 0; otherwise releases
// it. Failures write "PhaseStuff Allocation error " to the listing unit or "PhaseStuff
// DeAllocation Error" to standard output and stop the run.
void AllocPhaseStuff(int mode);
// iph released and its length back to its start.
void ResetPhaseStuff();

// The first and last sorted positions of shell (1 .. shell_count) among reflection_count
// reflections; a shell without reflections has last < first.
void ShellPositions(int shell, int shell_count, int reflection_count, int& first, int& last);

}  // namespace ket
