// Links between a phase's figure of merit m and the concentration parameter X of its phase
// distribution (acentric m = I1(X)/I0(X), centric m = tanh(X)), the modified Bessel function I0,
// Hendrickson-Lattman coefficients, and two small statistics. Each approximation has its own
// accuracy and cost; callers name the one they use. 4-byte arithmetic unless a step says double;
// the term order is part of the results.
#pragma once

#include <span>

namespace ket {

// I1(X)/I0(X) by a fast piecewise fit; exactly +-1 beyond 99.
float BesselRatio(float x);
// As BesselRatio, continued linearly beyond 99 (not clipped; passes 1 above about 799).
float BesselRatioExt(float x);
// X for m by a piecewise fit; 100 beyond 0.9949.
float InverseBesselRatio(float m);
// As InverseBesselRatio, continued beyond 0.9949 by the inverse of BesselRatioExt's last branch.
float InverseBesselRatioB(float m);
// Rational approximation, capped at 1 in magnitude.
void BesselRatioRational(float x, float& m);
// I1(X)/I0(X) from the polynomial approximations of I0 and I1.
float BesselRatioPoly(float x);
// X for m by interval doubling from 1 (at most 8 times) and 11 bisection steps on BesselRatioPoly;
// 256 when m >= BesselRatioPoly(128).
float InverseBesselRatioSearch(float m);
// X for m >= 0 by bisection on BesselRatioPoly over [0, 999.99] to 1e-6, then interpolation;
// 998.04 for m >= 0.9995.
float InverseBesselRatioBisect(float m);
// X with tanh(X) = m by bisection over [0, 6.06] to 1e-6, then interpolation; 6.06 for
// m >= 0.99999.
float InverseTanhBisect(float m);
// Hendrickson-Lattman coefficients A = X cos(phi), B = X sin(phi), C = X cos(2 phi),
// D = X sin(2 phi) for figure of merit m and phase in degrees; mode 1 acentric, any other mode
// centric. m below 0.001 is set to 0 and gives zeros.
void FomToHLCoefficients(int mode, float& m, float phase, float& a, float& b, float& c, float& d);
// I0(x) for abs(x) < 3.75; above, the scaled value sqrt(abs(x)) exp(-abs(x)) I0(x).
float BesselI0(float x);
// I0(x) in both ranges.
void BesselI0Full(float x, float& i0);
// Linear correlation coefficient of x(1..n) and y(1..n) (not finite for n <= 0 or constant data).
void CorrelationCoefficient(std::span<const float> x, std::span<const float> y, int n, float& r);
// Fisher's z = 0.5 ln((1 + r)/(1 - r)), clamped to +-54 beyond +-0.99999.
float FisherZ(float r);

}  // namespace ket
