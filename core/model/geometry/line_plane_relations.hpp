// The selected atoms against the named lines and planes of the geometry job, and the lines and
// planes against each other: distances of atoms from a plane or a line (first-order e.s.d.s from
// the coordinate e.s.d.s), and the angles between a line and a plane, two planes and two lines
// (e.s.d.s by the perturbation estimate). Angles are reported in degrees, 0 to 180.
#pragma once

namespace ket {

// "dpa": the selected atoms against the plane of the first plane slot.
void ListDistancesFromPlane();
// The signed distances (Angstrom) of the selected atoms from plane p, three to a listing line.
void PrintAtomPlaneDistances(int p);
// "dra": the selected atoms against the line of the first line slot.
void ListDistancesFromLine();
// The distances of the selected atoms from line l, three to a listing line; the last one also
// becomes the job's result text.
void PrintAtomLineDistances(int l);
// "arp": the angle between the line of line slot 1 and the normal of the plane of plane slot 1.
void AngleLineToPlane();
// "app": the angle between the normals of the planes of plane slots 1 and 2.
void AngleBetweenPlanes();
// "all": the angle between the lines of line slots 1 and 2.
void AngleBetweenLines();

}  // namespace ket
