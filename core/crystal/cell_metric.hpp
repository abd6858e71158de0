// The current unit cell, the quantities derived from it once per cell, and the small routines
// through which the core applies the operators of the current space group and measures distances
// between fractional positions under lattice translations.
#pragma once

#include <span>
#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// A cell as callers keep it: a, b, c (Angstrom), alpha, beta, gamma (degrees), the standard
// uncertainties of those six, then that of the volume (cubic Angstrom).
using CellRecord = FixedArray<float, 13>;

// The current cell, in the layout of a CellRecord. Printers treat an uncertainty of 1e-5 or less
// as absent.
extern CellRecord WorkingCell;

// Metric state values: stale until SetCellMetric has run for the current cell and group.
constexpr int kMetricStale = -1;
constexpr int kMetricCurrent = 2;

// Everything derived from the current cell, in the forms its readers use. Angles of the
// reciprocal cell are in radians. Matrices are stored by columns.
struct CELL_METRIC_TYPE {
  // g11, g22, g33, g12, g13, g23 = a^2, b^2, c^2, 2ab cos gamma, 2ac cos beta, 2bc cos alpha; the
  // quadratic form of ShortestLatticeDistance, set by SetCellMetric.
  FixedArray<float, 6> DistanceCoefficients;
  // kMetricStale or kMetricCurrent; every routine that changes the cell or the group sets it stale.
  int MetricState = kMetricStale;
  FixedArray<float, 3> ReciprocalEdges;            // a*, b*, c* (1/Angstrom)
  FixedArray<float, 3> ReciprocalAngles;           // alpha*, beta*, gamma*
  FixedArray<float, 3> ReciprocalCosines;          // cos alpha*, cos beta*, cos gamma*, unclamped
  FixedArray<float, 3> ClampedReciprocalCosines;   // the same clamped to [-1, 1]
  float Volume = 0.0f;                             // cubic Angstrom
  FixedArray<float, 3, 3> DirectMetric;            // G, Gij = cell vector i . cell vector j
  // (4/3) G11, G21, G31, G22, G32, G33, for equivalent isotropic displacements.
  FixedArray<float, 6> FourThirdsMetric;
  FixedArray<float, 3, 3> ReciprocalMetric;        // G*
  // (sin theta / lambda)^2 = h^2 A1 + k^2 A2 + l^2 A3 + hk A4 + hl A5 + kl A6:
  // G*11/4, G*22/4, G*33/4, G*12/2, G*13/2, G*23/2.
  FixedArray<float, 6> ResolutionCoefficients;
  // The same terms in the order G*11/4, G*21/2, G*31/2, G*22/4, G*32/2, G*33/4.
  FixedArray<float, 6> ResolutionCoefficientsByColumn;
  // Column j is cell vector j in Cartesian Angstrom with c along Z. (The matrices with a along X
  // are FracMatrix and OrthoMatrix of the display cell.)
  FixedArray<float, 3, 3> OrthogonalisationCz;
  // Column j is reciprocal vector j in a Cartesian frame with a* along X.
  FixedArray<float, 3, 3> ReciprocalBasis;
  // beta = factor x U: 2pi^2 a*^2, 2pi^2 b*^2, 2pi^2 c*^2, 4pi^2 a*b*, 4pi^2 a*c*, 4pi^2 b*c*.
  FixedArray<float, 6> UToBeta;
  // The reciprocals of the six U-to-beta factors, then 1/(8 pi^2) (U = B / (8 pi^2)).
  FixedArray<float, 7> BetaToU;
};

extern CELL_METRIC_TYPE CellMetric;

// Images of one point under the expanded operators, kept by ApplySymOpToPoint: entry (k, i) is
// coordinate i of the image under operator k.
extern FixedArray<float, 192, 3> EquivalentPositionList;

// The longest cell edge taken (Angstrom). The largest cells ever measured have edges of about a
// thousand Angstrom; an edge beyond this comes from a typing error or a broken file, and would
// overflow the fixed-width fields of the listings and of the MTZ header.
constexpr float kMaxCellEdge = 10000.0f;

// Why a, b, c (Angstrom), alpha, beta, gamma (degrees) make no cell, or an empty text when they
// make one. A cell needs finite numbers, edges in (0, kMaxCellEdge], each angle strictly between
// 0 and 180 degrees, and a positive definite metric: (V / abc)^2 = 1 - cos^2 alpha - cos^2 beta -
// cos^2 gamma + 2 cos alpha cos beta cos gamma > 0. A cell flatter than rounding can tell from a
// plane counts as flat: its reciprocal cell, and every resolution, would be noise.
std::string CellProblem(std::span<const float, 6> cell);

// Makes record the current cell and derives every quantity of CellMetric from it except the
// distance coefficients and the metric state; marks the cell as present. The cell must close
// (CellProblem empty): nothing is checked here.
void SetCellFromRecord(const CellRecord& record);

// Distance coefficients, lattice-point count and polar axes of the current cell and group, then
// the permissible origins. Does nothing while the metric is current.
void SetCellMetric();

// out = T(k) + C(n) + R(k) (s x), with the translation of the inverted operator taken as 1 - T
// for s = -1 (components of magnitude above 0.01 only). Not reduced into the cell.
void ApplySymOp(const FixedArray<float, 3>& x, int k, float s, FixedArray<float, 3>& out, int n);

// out = R(k) x + T(k) over the expanded operator list. Called for k = 1, 2, ... in order: flag
// comes back 1 when the image repeats an earlier one (all coordinates within 1e-4, no reduction
// modulo 1), else 0. A flag of -1 on entry returns 0 without recording the image.
void ApplySymOpToPoint(int k, const FixedArray<float, 3>& x, FixedArray<float, 3>& out, int& flag);

// Shortest distance (Angstrom) from p1 to the lattice translates of p2 among the eight nearest
// cells, and the difference p2 - p1 that gives it. Needs SetCellMetric for the current cell.
void ShortestLatticeDistance(const FixedArray<float, 3>& p1, const FixedArray<float, 3>& p2, float& distance,
                             FixedArray<float, 3>& vector);

// The working cell, its metric and the equivalent positions back to their definitions.
void ResetCellMetric();

}  // namespace ket
