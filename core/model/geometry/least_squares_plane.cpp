#include "core/model/geometry/least_squares_plane.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/numerics/small_matrix.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/geometry_job_data.hpp"

namespace ket {

PLANE_FIT_TYPE PlaneFit;
int MatrixPrintSwitch = 0;

namespace {

const StartValue kStartValues[] = {PlaneFit, MatrixPrintSwitch};

// A discriminant this small against the size of its terms is rounding of a double root: M = S G
// with S and G symmetric has real eigenvalues only.
constexpr double kDoubleRootTolerance = 1e-6;
// Rows of M - lambda I this close to parallel leave no direction (a double root).
constexpr double kParallelRowsTolerance = 1e-4;

using Row = std::array<double, 3>;

Row Cross(const Row& a, const Row& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Norm(const Row& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
double MetricNorm(const Row& v, const Matrix33& g) {
  double s = 0.0;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) s += v[i - 1] * g(i, j) * v[j - 1];
  }
  return std::sqrt(std::max(s, 0.0));
}

// Upper-triangular O with O^T O = G (Cholesky): Cartesian = O fractional.
Matrix33 CholeskyFactor(const Matrix33& g) {
  Matrix33 o;
  const double o11 = std::sqrt(g(1, 1));
  const double o12 = g(1, 2) / o11;
  const double o13 = g(1, 3) / o11;
  const double o22 = std::sqrt(std::max(g(2, 2) - o12 * o12, 0.0));
  const double o23 = (g(2, 3) - o12 * o13) / o22;
  const double o33 = std::sqrt(std::max(g(3, 3) - o13 * o13 - o23 * o23, 0.0));
  o(1, 1) = static_cast<float>(o11);
  o(1, 2) = static_cast<float>(o12);
  o(1, 3) = static_cast<float>(o13);
  o(2, 2) = static_cast<float>(o22);
  o(2, 3) = static_cast<float>(o23);
  o(3, 3) = static_cast<float>(o33);
  return o;
}

// Eigenvectors (direct components, ascending eigenvalues) of M = S G through the symmetric
// O S O^T, S = M G^-1 recovered with the inverse metric.
void SymmetricEigenvectors(const Matrix33& m, const Matrix33& g, std::array<Row, 3>& vectors) {
  const Matrix33 o = CholeskyFactor(g);
  float det = 0.0f;
  Matrix33 g_inverse;
  Invert3x3(g, det, g_inverse);
  double s[3][3] = {};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) s[i][j] += m(i + 1, k + 1) * g_inverse(k + 1, j + 1);
    }
  }
  Matrix33 cart;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= 3; ++k) {
        for (int l = 1; l <= 3; ++l) sum += o(i, k) * 0.5 * (s[k - 1][l - 1] + s[l - 1][k - 1]) * o(j, l);
      }
      cart(i, j) = static_cast<float>(sum);
    }
  }
  FixedArray<float, 3> w;
  Matrix33 e;
  int status = 0;
  Jacobi3x3(cart, w, e, status);
  int order[3] = {1, 2, 3};
  std::sort(order, order + 3, [&](int a, int b) { return w(a) < w(b); });
  // Fractional v = O^-1 e by back substitution.
  for (int k = 0; k < 3; ++k) {
    const int c = order[k];
    Row v{};
    v[2] = e(3, c) / o(3, 3);
    v[1] = (e(2, c) - o(2, 3) * v[2]) / o(2, 2);
    v[0] = (e(1, c) - o(1, 2) * v[1] - o(1, 3) * v[2]) / o(1, 1);
    vectors[k] = v;
  }
}

}  // namespace

void BuildMomentMatrix(Matrix33& m, FixedArray<float, 3>& centroid, int use_esd, Matrix33& mean_esd) {
  const int n = geometry::AtomSelection.Count;
  const Matrix33& g = CellMetric.DirectMetric;
  m.fill(0.0f);
  mean_esd.fill(0.0f);
  for (int j = 1; j <= 3; ++j) {
    float sum = 0.0f;
    for (int k = 1; k <= n; ++k) sum += GeometryAtomSite(j, k);
    centroid(j) = sum / static_cast<float>(n);
  }
  if (use_esd > 0) {
    for (int j = 1; j <= 3; ++j) {
      float sum = 0.0f;
      for (int k = 1; k <= n; ++k) sum += GeometryAtomEsd(j, k) * GeometryAtomEsd(j, k);
      mean_esd(j, j) = sum / static_cast<float>(n);
    }
  }
  for (int k = 1; k <= n; ++k) {
    for (int j = 1; j <= 3; ++j) GeometryAtomSite(j, k) -= centroid(j);
  }
  for (int k = 1; k <= n; ++k) {
    float gx[3] = {};
    for (int j = 1; j <= 3; ++j) {
      for (int l = 1; l <= 3; ++l) gx[j - 1] += g(j, l) * GeometryAtomSite(l, k);
    }
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) m(i, j) += GeometryAtomSite(i, k) * gx[j - 1];
    }
  }
}

// The roots of lambda^3 + p2 lambda^2 + p1 lambda + p0 in the trigonometric form of Vieta's
// solution of the irreducible case.
bool PrincipalDirections(const Matrix33& m, const Matrix33& g, FixedArray<float, 3>& eigenvalues,
                         Matrix33& eigenvectors, Matrix33& normals) {
  const double m11 = m(1, 1), m12 = m(1, 2), m13 = m(1, 3);
  const double m21 = m(2, 1), m22 = m(2, 2), m23 = m(2, 3);
  const double m31 = m(3, 1), m32 = m(3, 2), m33 = m(3, 3);
  const double p2 = -(m11 + m22 + m33);
  const double p1 = m11 * m22 - m21 * m12 + m11 * m33 - m31 * m13 + m22 * m33 - m32 * m23;
  const double p0 = -(m11 * (m22 * m33 - m23 * m32) - m12 * (m21 * m33 - m23 * m31) + m13 * (m21 * m32 - m22 * m31));
  const double p = (3.0 * p1 - p2 * p2) / 3.0;
  const double half_q = ((2.0 * p2 * p2 * p2 - 9.0 * p2 * p1 + 27.0 * p0) / 27.0) * 0.5;
  const double cube = p * p * p / 27.0;
  const double discriminant = half_q * half_q + cube;
  if (!(discriminant <= kDoubleRootTolerance * std::max(std::fabs(cube), half_q * half_q))) return false;
  double c = 1.0;
  if (cube < 0.0) c = std::clamp(-half_q / std::sqrt(-cube), -1.0, 1.0);
  const double phi = std::acos(static_cast<float>(c)) / 3.0;
  const double radius = p < 0.0 ? 2.0 * std::sqrt(-p / 3.0) : 0.0;
  double roots[3];
  for (int k = 0; k < 3; ++k) roots[k] = radius * std::cos(phi + 2.0 * Pi * k / 3.0) - p2 / 3.0;
  const double lowest = std::min({roots[0], roots[1], roots[2]});
  const double highest = std::max({roots[0], roots[1], roots[2]});
  const double lambda[3] = {lowest, roots[0] + roots[1] + roots[2] - lowest - highest, highest};

  // The rows of M - lambda I span the plane normal to the eigenvector; of the three row pairs
  // (2,3), (3,1), (1,2) the largest cross product is the best conditioned.
  std::array<Row, 3> vectors{};
  bool degenerate[3] = {};
  bool any_degenerate = false;
  for (int k = 0; k < 3; ++k) {
    Row rows[3];
    double longest = 0.0;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) rows[i][j] = m(i + 1, j + 1) - (i == j ? lambda[k] : 0.0);
      longest = std::max(longest, Norm(rows[i]));
    }
    const int pairs[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    double best = -1.0;
    double best_plain = 0.0;
    for (const auto& pair : pairs) {
      const Row v = Cross(rows[pair[0]], rows[pair[1]]);
      const double length = MetricNorm(v, g);
      if (length > best) {
        best = length;
        best_plain = Norm(v);
        vectors[k] = v;
      }
    }
    degenerate[k] = !(best_plain > kParallelRowsTolerance * longest * longest) || !(best > 0.0);
    any_degenerate = any_degenerate || degenerate[k];
    if (!degenerate[k]) {
      for (double& x : vectors[k]) x /= best;
    }
  }
  if (any_degenerate) {
    std::array<Row, 3> symmetric{};
    SymmetricEigenvectors(m, g, symmetric);
    for (int k = 0; k < 3; ++k) {
      if (degenerate[k]) vectors[k] = symmetric[k];
    }
  }
  for (int k = 1; k <= 3; ++k) {
    eigenvalues(k) = static_cast<float>(lambda[k - 1]);
    for (int j = 1; j <= 3; ++j) eigenvectors(k, j) = static_cast<float>(vectors[k - 1][j - 1]);
    for (int j = 1; j <= 3; ++j) {
      double sum = 0.0;
      for (int l = 1; l <= 3; ++l) sum += g(j, l) * vectors[k - 1][l - 1];
      normals(k, j) = static_cast<float>(sum);
    }
  }
  return true;
}

void LeastSquaresPlane(int& status) {
  status = 0;
  auto& fit = PlaneFit;
  BuildMomentMatrix(fit.Moment, fit.Centroid, GeometryJobSettings.UseCoordinateEsds, fit.MeanEsd);
  if (DiagnosticLevel > 0 && MatrixPrintSwitch > 0) {
    WriteFormatted(OutputUnit, "(15X,'normal equat. matrix',/,3(10X,3F15.5,/))",
                   {fit.Moment(1, 1), fit.Moment(2, 1), fit.Moment(3, 1), fit.Moment(1, 2), fit.Moment(2, 2),
                    fit.Moment(3, 2), fit.Moment(1, 3), fit.Moment(2, 3), fit.Moment(3, 3)});
  }
  if (!PrincipalDirections(fit.Moment, CellMetric.DirectMetric, fit.Eigenvalues, fit.Eigenvectors, fit.Normals)) {
    status = -1;
    return;
  }
  for (int j = 1; j <= 3; ++j) {
    fit.LineDirection(j) = fit.Eigenvectors(3, j);
    fit.LineNormal(j) = fit.Normals(3, j);
  }
  MatrixPrintSwitch = 0;
}

void ResetPlaneFit() { RestoreStartValues(kStartValues); }

}  // namespace ket
