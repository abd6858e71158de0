// Torsion angles in a cell of any symmetry with the first-order e.s.d. that the coordinate e.s.d.s
// of their four atoms give them, and the small metric products behind them (also used by the
// plane restraints of the refinement and the automatic hydrogens).
#pragma once

#include <span>

#include "core/model/geometry.hpp"   // Position
#include "core/model/unit_cell.hpp"  // Matrix33

namespace ket {

// w = sqrt(det G) (u x v): the reciprocal components of the vector product of two direct vectors.
void CrossProductMetric(const Matrix33& g, Position u, Position v, std::span<float, 3> w);
// S with S w = sqrt(det G) (w x v): rows (0, vz, -vy), (-vz, 0, vx), (vy, -vx, 0) times sqrt(det G).
void CrossProductMatrixMetric(const Matrix33& g, Position v, Matrix33& s);
// c = b a (the second argument times the first).
void MatrixProductBA(const Matrix33& a, const Matrix33& b, Matrix33& c);

// Torsion angle 1-2-3-4 in degrees, -180 to 180, each point six reals: x, y, z and their e.s.d.s.
// Planar chains give +0 (cis) or +180 (trans). When three consecutive atoms are collinear the
// angle is 90 and the e.s.d. 0. esd: in, a positive value asks for the e.s.d.; out, the e.s.d. in
// degrees (atoms uncorrelated, variances diag(s^2) of the fractional coordinates), or 0.
void TorsionAngleWithEsd(std::span<const float, 6> p1, std::span<const float, 6> p2, std::span<const float, 6> p3,
                         std::span<const float, 6> p4, const Matrix33& g, const Matrix33& g_star, float& angle,
                         float& esd);

// "tor": the torsion angle of every four consecutive atoms of the geometry selection, in
// selection order, with e.s.d.s unless the job leaves out the coordinate e.s.d.s.
void ListTorsionAngles();

}  // namespace ket
