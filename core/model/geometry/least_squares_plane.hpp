// Principal directions of the atoms of the geometry selection in a cell of any symmetry: the
// normal of the best plane (smallest spread), the direction of the best line (largest spread) and
// the one between. The geometry job's planes, lines and projection plot use them, and so do the
// plane restraints of the refinement and the peak interpretation, which fill the selection with
// their own atoms first.
#pragma once

#include "core/base/arrays.hpp"
#include "core/model/unit_cell.hpp"  // Matrix33

namespace ket {

// What the last fit found.
struct PLANE_FIT_TYPE {
  Matrix33 Moment;               // M = S G, S the scatter matrix of the centred coordinates
  FixedArray<float, 3> Centroid;
  Matrix33 MeanEsd;              // diagonal: the mean squared coordinate e.s.d.s (use_esd > 0)
  FixedArray<float, 3> Eigenvalues;  // ascending
  Matrix33 Eigenvectors;         // (k, j): component j of eigenvector k, unit length under G
  Matrix33 Normals;              // (k, j): component j of G v_k, unit length under G*
  FixedArray<float, 3> LineDirection;  // the third eigenvector
  FixedArray<float, 3> LineNormal;     // row 3 of Normals
};
extern PLANE_FIT_TYPE PlaneFit;

// One-shot switch of the least-squares code: while positive and the run's diagnostics are on, the
// next fit lists its moment matrix and clears it; above 4 the least-squares line also lists its
// eigenvectors and normals.
extern int MatrixPrintSwitch;

// M, the centroid and (use_esd > 0) the mean squared e.s.d.s of the n >= 1 selected atoms, whose
// coordinates are left centred on the centroid. All atoms weigh equally.
void BuildMomentMatrix(Matrix33& m, FixedArray<float, 3>& centroid, int use_esd, Matrix33& mean_esd);

// Eigen-solution of M from its characteristic cubic (trigonometric form, in double precision).
// Fills eigenvalues, eigenvectors and normals from m under metric g; false when the cubic has no
// three real roots (the outputs are then left as they were). The eigenvector of a root is the
// largest cross product of two rows of M - lambda I; where the rows leave no direction (a double
// root: the in-plane directions of a regular ring) the directions come from a symmetric
// eigen-solution of M in a Cartesian frame.
bool PrincipalDirections(const Matrix33& m, const Matrix33& g, FixedArray<float, 3>& eigenvalues,
                         Matrix33& eigenvectors, Matrix33& normals);

// Fits the selection: status 0, or -1 when the cubic has no three real roots (M and the centroid
// are new and the coordinates centred, the directions are those of the previous fit). Uses the
// current cell's metric and the job's use-coordinate-e.s.d.s setting.
void LeastSquaresPlane(int& status);

void ResetPlaneFit();

}  // namespace ket
