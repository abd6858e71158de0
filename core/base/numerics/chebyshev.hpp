// Truncated Chebyshev series of a function on [a, b]: the coefficients c(1..m) stand for
// sum_k c(k) T(k-1)(y) - c(1)/2 with y = (2x - a - b) / (b - a).
#pragma once

#include <functional>

#include "core/base/arrays.hpp"

namespace ket {

// The function to approximate, called once with all nodes; returns their values.
using ChebyshevFunction = std::function<Array<float>(const Array<float>&)>;

// n coefficients from the values of f at the n Chebyshev nodes of [a, b].
Array<float> ChebyshevFit(float a, float b, int n, const ChebyshevFunction& f);
// Value of the series c at x, by the Clenshaw recurrence; 0 for an empty series. Outside [a, b]
// the same polynomial is extended.
float ChebyshevEvaluate(float a, float b, const Array<float>& c, float x);
// Coefficients of the derivative of the series c on the same interval (none for an empty series).
Array<float> ChebyshevDerivative(float a, float b, const Array<float>& c);

}  // namespace ket
