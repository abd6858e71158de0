// Listing of the named lines and planes of the geometry job, and the clearing of both tables.
#pragma once

namespace ket {

// Line n: a blank line, the description, then the first four characters of the name with the
// point xg, its e.s.d.s, the direction u and its e.s.d.s.
void PrintGeometryLine(int n);
// Plane n, brief 1: the name and a b c d, then their e.s.d.s below; brief 0 (right after the
// plane was defined from the selection): the labels of the selected atoms beside the
// coefficients. E.s.d.s above 9999 are cut to 9999 in the table itself.
void PrintGeometryPlane(int n, int brief);
// The point at distance d from the first of the two selected atoms towards the second, listed
// with the e.s.d.s sqrt((s1^2 + s2^2) / 2) of its coordinates. False, and nothing listed, when the
// two atoms coincide (no direction).
bool PointAlongAtomPair(float d);
// Both tables emptied: counts 0, names and descriptions blank, every number 0.
void ClearGeometryLinesAndPlanes();

}  // namespace ket
