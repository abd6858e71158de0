// Geometry of structure models in single precision: distances and angles between fractional
// positions (through the direct metric tensor G) or Cartesian ones, nearest lattice and symmetry
// images, torsions, internal coordinates, planes and rotation matrices. No state survives a call.
// Angles: FracAngle and CartAngle give radians; torsions, internal coordinates and lattice
// directions degrees.
#pragma once

#include <array>
#include <span>

#include "core/base/arrays.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

using Vec3 = std::array<float, 3>;
using Position = std::span<const float, 3>;

// Distances and angles.
float FracDistance(Position p1, Position p2, const Matrix33& g);
float CartDistance(Position p1, Position p2);
// |M (p2 - p1)| with M an orthogonalisation matrix of either convention.
float OrthDifference(Position p1, Position p2, const Matrix33& m);
// Angle p1-p2-p3 at p2, radians; a zero-length arm gives NaN.
float FracAngle(Position p1, Position p2, Position p3, const Matrix33& g);
float CartAngle(Position p1, Position p2, Position p3);

// Shortest distance from p1 to a lattice translate of p2, and the fractional vector from p1 to
// that translate. Of equal distances the first candidate wins (see the .cpp for the order).
void NearestCellImageDistance(Position p1, Position p2, const Matrix33& g, float& distance,
                              std::span<float, 3> difference);
float NearestCellImageLength(Position p1, Position p2, const Matrix33& g);

// Shortest distance from p1 to any symmetry and lattice equivalent of p2 under the expanded
// operator list of the current space group, and that equivalent; the first operator wins ties.
// With no operators the distance stays at the largest real and the position is p1.
void NearestSymmetryImage(Position p1, Position p2, const Matrix33& g, float& distance, std::span<float, 3> position);
// positions(1..3, k) = R(k) p + T(k) for the expanded operators k = 1..n of the current space
// group; not reduced into the cell, duplicates kept. The caller sizes positions (3 x n at least).
void GenerateSymEquivalents(Position p, Array<float, 2>& positions);
// The distinct equivalents of p (centring, then sign, then basic operator), a candidate being
// dropped when it lies within 0.3 A of one already kept (under lattice translations, through the
// current cell's distance coefficients). The caller sizes positions for every candidate.
void UniqueSymEquivalents(Position p, Array<float, 2>& positions, int& count);

// Metric coefficients a^2, b^2, c^2, 2bc cos alpha, 2ac cos beta, 2ab cos gamma.
std::array<float, 6> MetricCoefficients(std::span<const float, 6> cell);
float FracDistanceByCoefficients(Position p1, Position p2, std::span<const float, 6> coefficients);
// Angle between the lattice directions u and v, degrees.
float LatticeDirectionAngle(std::span<const int, 3> u, std::span<const int, 3> v, const Matrix33& g);

// Torsions, internal coordinates, planes and rotations; all positions Cartesian.
Vec3 CrossProduct(Position a, Position b);
// (p2 - p1) / |p2 - p1|.
Vec3 UnitVectorBetween(Position p1, Position p2);
// Torsion p1-p2-p3-p4 in degrees, -180 to 180; 0 when three consecutive points are collinear.
float TorsionAngle(Position p1, Position p2, Position p3, Position p4);
// internal = (|X - A|, angle X-A-B, torsion X-A-B-C), degrees; a torsion of -180 is reported as
// +180.
void InternalCoordinates(std::span<float, 3> internal, Position x, Position a, Position b, Position c);
// Places P at distance d from A with angle P-A-B = theta; TorsionAngle(P, A, B, C) then measures
// -tau (the sign the z-matrix readers expect).
void PlaceAtomFromInternal(std::span<const float, 3> internal, std::span<float, 3> p, Position a, Position b,
                           Position c);
// Plane (nx, ny, nz, D) with n.x + D = 0 through three points; normalised when normalise is 1.
std::array<float, 4> PlaneFromThreePoints(Position p1, Position p2, Position p3, int normalise = 1);
// Least-squares plane of the points (3 x N, one column per point). The points come back centred
// on their centroid. Needs at least three points.
void FitLSQPlane(Array<float, 2>& points, std::array<float, 4>& plane);
// A uniformly distributed rotation from three uniform numbers in 0..1.
Matrix33 UniformRotationMatrix(float x1, float x2, float x3);
// Rotation about the unit axis u by angle (radians); element (i, j) = t u_i u_j + c d_ij +
// s e_ijk u_k, the right-handed rotation by -angle.
Matrix33 AxisAngleRotationMatrix(float ux, float uy, float uz, float angle);

}  // namespace ket
