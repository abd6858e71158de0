// Rounding to whole numbers as the formulas mean it: halves go away from zero (Fortran's NINT
// and ANINT), never to even. Adding 0.5 and truncating is not the same: it rounds 0.49999997 up
// to 1 and, above 2^23, every odd integer up to the next even one.
#pragma once

namespace ket {

// The nearest integer, halves away from zero. NaN gives 0; a value beyond the int range gives
// the nearer end of the range.
int Nint(float x);
// The nearest whole number as a float, halves away from zero.
float Anint(float x);
// x truncated toward zero, as a conversion to int does, then held within [low, high]: the bin or
// table index computed from a value that broken data can make huge or NaN. NaN gives low.
int TruncateInto(float x, int low, int high);

}  // namespace ket
