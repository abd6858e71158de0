// Internal coordinates of points given in Cartesian Angstrom: the distance, bond angle and
// torsion of a point to up to three others, as the rows of a Z-matrix hold them.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// The signed torsion angle p1-p2-p3-p4 in degrees: b1 = p2 - p1, b2 = p3 - p2, b3 = p4 - p3;
// acos of (b1 x b2).(b2 x b3) / (|b1| |b2|^2 |b3| sin1 sin2), the cosines of the two bond angles
// and the result clamped to +-0.999999, with the sign of b1.(b2 x b3) (+ for 0).
float TorsionAngleOfPoints(const FixedArray<float, 3>& p1, const FixedArray<float, 3>& p2,
                           const FixedArray<float, 3>& p3, const FixedArray<float, 3>& p4);

// For point i of points (3, n): the distance i-j, the angle i-j-k and the torsion i-j-k-l
// (degrees), each only when the points it needs are given (a number of 0 or less is none);
// values not computed are 0.
void InternalCoordinatesOfAtom(const Array<float, 2>& points, int i, int j, int k, int l, float& distance, float& angle,
                               float& torsion);

}  // namespace ket
