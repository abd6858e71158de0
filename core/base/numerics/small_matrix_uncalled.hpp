// Members of the 3-vector and 3x3 family that no caller uses yet. They complete the family that
// least squares, drawing and the export writers draw on; the line above each says what it is for.
// Storage as in small_matrix.hpp: matrices by columns, single precision.
#pragma once

#include <span>

namespace ket {

// out = a + b (the companion of VecDiff3).
void VecSum3(std::span<const float, 3> a, std::span<const float, 3> b, std::span<float, 3> out);
// out = C B A: three transformations applied in argument order to a column vector.
void ProductOfThree3(std::span<const float, 9> a, std::span<const float, 9> b, std::span<const float, 9> c,
                     std::span<float, 9> out);
// out = A^T for the integer rotation part of a symmetry operator.
void TransposeInt3(std::span<const int, 9> a, std::span<int, 9> out);
// out = (v . B v) / (v . A v): a length of v under metric B in units of its length under A.
void QuadraticFormRatio(std::span<const float, 9> a, std::span<const float, 9> b, std::span<const float, 3> v,
                        float& out);
// An axis through the origin in crystal space: u := u / |u|_G, w(1..3) = G u (the covariant unit
// vector), w(4) = p . w(1..3), the coordinate of point p along the axis.
void NormaliseAxisAndProject(std::span<float, 3> u, std::span<const float, 3> p, std::span<const float, 9> g,
                             std::span<float, 4> w);
// Distance of point p from the axis through the origin along the unit vector u (metric G):
// sqrt(|p . G p - (p . G u)^2|).
void DistanceFromAxis(std::span<const float, 3> u, std::span<const float, 3> p, std::span<const float, 9> g,
                      float& out);
// A symmetry operator (R, t) on a tensor or a vector: mode 2 out = X R X (nine values of x and
// out); any other mode out = R^T x + t (three values).
void ApplyOperatorToVectorOrTensor(std::span<const float, 9> r, std::span<const float, 3> t,
                                   std::span<const float> x, std::span<float> out, int mode);
// The fields of two packed codes: p = 1000 a +- (10 b + c) gives a, b with the sign of p, and c;
// q = 10000 d + 100 e + f gives d, e, f (the parts truncated toward zero).
void DecodeSymmetryCodes(float p, float q, std::span<int, 6> out);
// The lattice translations that can bring a point of the box centre c +- r (fractional) into the
// cell, per axis: hi = max(int(u(c + r)) + 1, 0), lo = min(int(v(c - r)) - 1, 0), where u(x) is
// x - 1 below 0, x up to 1 (excluded) and x + 1 from 1 on, and v the same with 1 included in
// the middle range.
void TranslationRangeForBox(std::span<const float, 3> c, std::span<const float, 3> r, std::span<int, 3> hi,
                            std::span<int, 3> lo);

}  // namespace ket
