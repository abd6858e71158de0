// Settings and constants of the least-squares refinement that other subsystems set or read.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Refinable parameter kinds per parameter owner (atom, group or the overall set), in the order
// x, y, z, B, the six anisotropic terms 11 12 13 22 23 33, occ, occ1 ... occ4. Sizes the
// parameter tables, the parsed-instruction codes and the group shifts.
constexpr int ParameterCodeCount = 15;

// n of the data criterion Fo > n sig(Fo) that the cycle driver applies and reports.
extern int LsqDataCut;
// Print level of the least-squares cycles, set by their driver: -1 prints nothing; at 0 and above
// the timer-slot reports are written too.
extern int LsqPrintLevel;

// The five overall parameters of the working model as least squares refines and lists them
// (" Scale      :", " Ob[iso]    :", " Extinction :", " Polarity   :", " Twinning   :"), with their
// standard uncertainties. The archive stores and restores them with a model.
extern float WorkingScale;
extern float WorkingOverallB;
extern float WorkingExtinction;
extern float WorkingPolarity;
extern float WorkingTwinning;
// Uncertainties of scale, overall B, extinction, polarity and twinning, in this order.
extern FixedArray<float, 5> WorkingOverallEsd;

// The least-squares settings and working values back to their definitions.
void ResetLsqControl();

}  // namespace ket
