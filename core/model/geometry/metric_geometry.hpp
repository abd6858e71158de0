// Distances, angles and scalar products of fractional vectors through a metric tensor, with the
// standard uncertainties that the coordinate uncertainties give them to first order. The metric
// is the direct metric tensor G of the cell (Angstrom^2), so distances come out in Angstrom; any
// symmetric 3x3 metric of the same form may be passed. No state survives a call.
#pragma once

#include "core/model/geometry.hpp"  // Position
#include "core/model/unit_cell.hpp"  // Matrix33

namespace ket {

// d = sqrt(D^T G D), D = p1 - p2, all nine products of the quadratic form summed.
void MetricDistance(const Matrix33& g, Position p1, Position p2, float& d);
// Angle at the vertex v between the directions to p2 and p3, in radians; the cosine is clamped to
// [-1, 1], so collinear points give exactly 0 or pi.
void MetricAngle(const Matrix33& g, Position v, Position p2, Position p3, float& angle);
// result = u^T G w.
void MetricScalarProduct(const Matrix33& g, Position u, Position w, float& result);

// The uncertainties leave out the cell-angle terms: the variance of coordinate k of a point is
// s_k^2 g_kk, and the bond unit vectors are taken in the frame scaled by the axis lengths
// (exact first-order propagation in an orthogonal cell).
//
// s.u. of the distance p1-p2 (Angstrom) from the coordinate s.u. s1 and s2 (fractional); 0 when
// the coordinates carry no uncertainty (variance below 1e-12 A^2) or the variance is above
// 1000 A^2 (no meaningful uncertainty).
void MetricDistanceEsd(const Matrix33& g, Position p1, Position p2, Position s1, Position s2, float& su);
// s.u. of the angle (radians) at v between p2 and p3; 0 for a zero-length arm and whenever the
// variance is not a positive number (an angle of exactly 0 or pi).
void MetricAngleEsd(const Matrix33& g, Position v, Position p2, Position p3, Position sv, Position s2,
                    Position s3, float angle, float& su);

}  // namespace ket
