// Cartesian positions from a Z-matrix (each atom by its distance to a first reference atom, its
// angle with a second and its torsion about a third), and the window's new atom at a given
// distance, angle and torsion from three atoms of the working list.
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// One atom of the Z-matrix. References are slot numbers (0 none); angles in degrees.
struct ZMATRIX_ROW_TYPE {
  int A = 0, B = 0, C = 0;
  float Distance = 0.0f;
  float Angle = 0.0f;
  float Torsion = 0.0f;
  int Slot = 0;        // position of the atom in the work points
  bool Placed = false;
  FixedArray<float, 3> Position;  // Angstrom
  std::string Symbol;  // 4 characters
  std::string Label;   // 16 characters
};
struct ZMATRIX_TYPE {
  int Count = 0;
  Array<ZMATRIX_ROW_TYPE> Rows;  // (Count)
};
extern ZMATRIX_TYPE ZMatrix;

// Work points (3, slots): a point that cannot be placed stays at the origin.
extern Array<float, 2> ZMatrixPoints;

// The window's request for a new atom, filled before GenerateAtomFromInternal.
struct NEW_ATOM_REQUEST_TYPE {
  int Species = -1;                // -1: no request pending
  FixedArray<int, 8> SpeciesNumbers;  // number given to the next atom of each species
  int R1 = 0, R2 = 0, R3 = 0;      // working atoms: bonded to R1, angle with R2, torsion about R3
  float Distance = 1.35f;
  float Angle = 120.0f;
  float Torsion = 0.0f;
};
extern NEW_ATOM_REQUEST_TYPE NewAtomRequest;

// Places point slot at distance d from A, at angle theta (degrees) A-B with the point, and with
// torsion phi about A-B against C: u = (B - A)/|B - A|, n = (C - B) x u normalised, m = u x n,
// point = A + d cos(theta) u + d sin(theta) (cos(phi) m + sin(phi) n). Torsion 0 puts the point
// on the side of C. Coincident A and B, or A, B, C on one line, leave it at the origin.
void PlaceAtomByInternalCoordinates(Array<float, 2>& points, int slot, int a, int b, int c, float d, float theta,
                                    float phi);
// The same with the unit vector of the axis "x", "y" or "z" in place of C - B (n = e x u): the
// point lies in the plane of A, B and the axis. Any other letter leaves it at the origin.
void PlaceAtomByAngleFromAxis(Array<float, 2>& points, int slot, int a, int b, float d, float theta,
                              std::string_view axis);

// Positions of all atoms of ZMatrix: atom 1 at the origin, atom 2 on +x from its reference,
// atom 3 in the xy plane on the +y side, the others from their three references. status 0.
void BuildCartesianFromZMatrix(int& status);

// Appends the requested atom, named name, to the working list: at NewAtomRequest's distance from
// R1, angle with R2 and torsion about R3, bonded to R1 when the distance lies within the bond
// window of the two species. status 0; -1, with a message and nothing changed, when no species is
// requested, the references are not three working atoms or lie on one line, or the working
// list is full.
void GenerateAtomFromInternal(std::string_view name, int& status);

void ResetInternalCoordinates();

}  // namespace ket
