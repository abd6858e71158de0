// The numerical first derivative by Ridders' extrapolation of central differences (Ridders, Adv.
// Eng. Software 4, 75, 1982).
#pragma once

#include <functional>

namespace ket {

// First derivative of func at x from central differences with first step h (not zero), each
// further step h / 1.4^k; err receives the error estimate. At most 20 calls of func.
float dfridr(const std::function<float(float)>& func, float x, float h, float& err);

}  // namespace ket
