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
// Both tables emptied: counts 0, names and descriptions blank, every number 0.
void ClearGeometryLinesAndPlanes();

}  // namespace ket
