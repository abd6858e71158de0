// Run values of the diagonal least-squares cycles that the best-model copies keep and restore.
#pragma once

namespace ket {

// B that a series of cycles gives every atom when it starts.
extern float CycleStartB;
// Scale factor between observed and calculated amplitudes held by the cycles.
extern float CycleScaleFactor;
// Mode of the cycles, set from the argument of the routines that run them.
extern int DlsqMode;

// The cycle values and the mode back to their definitions.
void ResetDiagonalLsqState();

}  // namespace ket
