#include "core/model/geometry/torsion_angles.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/esd_notation.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/geometry_job_data.hpp"

namespace ket {

namespace {

using V3 = std::array<float, 3>;

float VolumeFactor(const Matrix33& g) { return std::sqrt(std::max(Determinant3x3(g), 0.0f)); }

V3 Times(const Matrix33& m, const V3& v) {
  V3 out{};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) out[i - 1] += m(i, j) * v[j - 1];
  }
  return out;
}

float Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

V3 Cross(const Matrix33& g, const V3& u, const V3& v) {
  V3 w{};
  CrossProductMetric(g, u, v, w);
  return w;
}

// d^T A d' summed over the covariance products: q1^T (sum_k D1_k Sigma_k D2_k^T) q2.
Matrix33 Transpose(const Matrix33& m) {
  Matrix33 t;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) t(i, j) = m(j, i);
  }
  return t;
}

// D1 Sigma D2^T with Sigma = diag(s^2).
Matrix33 Sandwich(const Matrix33& d1, const V3& s, const Matrix33& d2) {
  Matrix33 sigma;
  for (int i = 1; i <= 3; ++i) sigma(i, i) = s[i - 1] * s[i - 1];
  Matrix33 left, result;
  MatrixProductBA(sigma, d1, left);              // D1 Sigma
  MatrixProductBA(Transpose(d2), left, result);  // (D1 Sigma) D2^T
  return result;
}

void Add(Matrix33& sum, const Matrix33& m, float factor = 1.0f) {
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) sum(i, j) += factor * m(i, j);
  }
}

Matrix33 Negated(const Matrix33& m) {
  Matrix33 n;
  Add(n, m, -1.0f);
  return n;
}

}  // namespace

void CrossProductMetric(const Matrix33& g, Position u, Position v, std::span<float, 3> w) {
  const float k = VolumeFactor(g);
  w[0] = k * (u[1] * v[2] - u[2] * v[1]);
  w[1] = k * (u[2] * v[0] - u[0] * v[2]);
  w[2] = k * (u[0] * v[1] - u[1] * v[0]);
}

void CrossProductMatrixMetric(const Matrix33& g, Position v, Matrix33& s) {
  const float k = VolumeFactor(g);
  s(1, 1) = 0.0f;
  s(1, 2) = k * v[2];
  s(1, 3) = -k * v[1];
  s(2, 1) = -k * v[2];
  s(2, 2) = 0.0f;
  s(2, 3) = k * v[0];
  s(3, 1) = k * v[1];
  s(3, 2) = -k * v[0];
  s(3, 3) = 0.0f;
}

void MatrixProductBA(const Matrix33& a, const Matrix33& b, Matrix33& c) {
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      float sum = 0.0f;
      for (int k = 1; k <= 3; ++k) sum += b(i, k) * a(k, j);
      c(i, j) = sum;
    }
  }
}

// The angle between the normals of the planes 2-3-4 and 1-2-3, signed by the handedness of the
// chain; the e.s.d. propagates the variances of the two normals (and their covariance through the
// shared atoms 2 and 3) into the angle between them.
void TorsionAngleWithEsd(std::span<const float, 6> p1, std::span<const float, 6> p2, std::span<const float, 6> p3,
                         std::span<const float, 6> p4, const Matrix33& g, const Matrix33& g_star, float& angle,
                         float& esd) {
  V3 x[4], s[4];
  const std::span<const float, 6> points[4] = {p1, p2, p3, p4};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 3; ++i) {
      x[k][i] = points[k][i];
      s[k][i] = points[k][i + 3];
    }
  }
  auto minus = [](const V3& u, const V3& v) { return V3{u[0] - v[0], u[1] - v[1], u[2] - v[2]}; };
  const V3 a = minus(x[2], x[3]);
  const V3 b = minus(x[1], x[2]);
  const V3 c = minus(x[0], x[1]);
  const V3 normal_a = Cross(g, a, b);
  const V3 normal_b = Cross(g, b, c);
  const V3 t_a = Times(g_star, normal_a);
  const V3 t_b = Times(g_star, normal_b);
  float la2 = Dot(normal_a, t_a);
  float lb2 = Dot(normal_b, t_b);
  if (la2 > -0.001f && la2 < 0.0f) la2 = 0.0f;
  if (lb2 > -0.001f && lb2 < 0.0f) lb2 = 0.0f;
  const float la = std::sqrt(la2);
  const float lb = std::sqrt(lb2);
  float cosine = 0.0f;
  if (la == 0.0f || lb == 0.0f) {
    esd = 0.0f;
  } else {
    cosine = Dot(t_a, normal_b) / (la * lb);
  }
  float sign = Dot(Cross(g, c, a), b);
  if (sign == 0.0f) sign = 1.0f;
  const float phi = std::acos(std::clamp(cosine, -1.0f, 1.0f));
  angle = (sign >= 0.0f ? phi : -phi) * kGeometryDegreesPerRadian;
  if (!(esd > 0.0f)) {
    esd = 0.0f;
    return;
  }
  Matrix33 s_a, s_b, s_c, s_24, s_13;
  CrossProductMatrixMetric(g, a, s_a);
  CrossProductMatrixMetric(g, b, s_b);
  CrossProductMatrixMetric(g, c, s_c);
  CrossProductMatrixMetric(g, minus(x[1], x[3]), s_24);
  CrossProductMatrixMetric(g, minus(x[0], x[2]), s_13);
  // Derivatives of nA by atoms 2, 3, 4 and of nB by atoms 1, 2, 3.
  const Matrix33 da2 = Negated(s_a), da3 = s_24, da4 = Negated(s_b);
  const Matrix33 db1 = Negated(s_b), db2 = s_13, db3 = Negated(s_c);
  Matrix33 var_a, var_b, cov_ab;
  Add(var_a, Sandwich(da2, s[1], da2));
  Add(var_a, Sandwich(da3, s[2], da3));
  Add(var_a, Sandwich(da4, s[3], da4));
  Add(var_b, Sandwich(db1, s[0], db1));
  Add(var_b, Sandwich(db2, s[1], db2));
  Add(var_b, Sandwich(db3, s[2], db3));
  Add(cov_ab, Sandwich(da2, s[1], db2));
  Add(cov_ab, Sandwich(da3, s[2], db3));
  const V3 w_a = Cross(g, t_a, b);
  const V3 w_b = Cross(g, b, t_b);
  V3 q_a = Times(g_star, w_a);
  V3 q_b = Times(g_star, w_b);
  const float length_a = std::sqrt(Dot(w_a, q_a));
  const float length_b = std::sqrt(Dot(w_b, q_b));
  for (int i = 0; i < 3; ++i) {
    q_a[i] /= length_a;
    q_b[i] /= length_b;
  }
  const float variance = Dot(q_a, Times(var_a, q_a)) / la2 + Dot(q_b, Times(var_b, q_b)) / lb2 +
                         2.0f * Dot(q_a, Times(cov_ab, q_b)) / (la * lb);
  esd = variance > 0.0f ? kGeometryDegreesPerRadian * std::sqrt(variance) : 0.0f;
}

void ListTorsionAngles() {
  const int n = geometry::AtomSelection.Count;
  if (n < 4) {
    MessageText = FitText("Error! Increase the number of atoms!", kMessageTextLength);
    SetProgressText(TrimmedText(MessageText));
    WriteListingLine(TrimmedText(MessageText.substr(0, 35)));
    return;
  }
  ShowGeometryProgress("Calculate torsion angle(s) along the chain of atoms");
  WriteListingLine("");
  WriteListingLine(" Torsion angle(s) along the chain of atoms:");
  WriteSelectionCaption();
  WriteListingLine(" ... are the following:");
  for (int k = 1; k <= n - 3; ++k) {
    WriteSelectionCaption(k, k + 3);
    std::array<float, 6> atoms[4];
    for (int m = 0; m < 4; ++m) {
      for (int i = 1; i <= 3; ++i) {
        atoms[m][i - 1] = GeometryAtomSite(i, k + m);
        atoms[m][i + 2] = GeometryAtomEsd(i, k + m);
      }
    }
    float angle = 0.0f;
    float esd = GeometryJobSettings.UseCoordinateEsds != 0 ? 1.0f : 0.0f;
    TorsionAngleWithEsd(atoms[0], atoms[1], atoms[2], atoms[3], CellMetric.DirectMetric, CellMetric.ReciprocalMetric,
                        angle, esd);
    std::string text;
    int length = 0;
    FormatValueWithEsd(angle, esd, 2, text, length, 40);
    text.resize(std::max(length, 0));
    SetGeometryResultText(text);
    WriteListingLine(" Angle (degree)= " + text);
  }
}

}  // namespace ket
