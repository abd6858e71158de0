// The five overall parameters of the working model as least squares refines and lists them
// (" Scale      :", " Ob[iso]    :", " Extinction :", " Polarity   :", " Twinning   :"), with their
// standard uncertainties. The archive stores and restores them with a model.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

extern float WorkingScale;
extern float WorkingOverallB;
extern float WorkingExtinction;
extern float WorkingPolarity;
extern float WorkingTwinning;
// Uncertainties of scale, overall B, extinction, polarity and twinning, in this order.
extern FixedArray<float, 5> WorkingOverallEsd;

}  // namespace ket
