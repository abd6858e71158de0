#include "core/model/unit_cell.hpp"

#include <cmath>

#include "core/base/services/run_values.hpp"

namespace ket {

namespace {

// What every formula needs, computed afresh from the six parameters.
struct CellTerms {
  float a, b, c;
  float ca, cb, cg;  // cosines of alpha, beta, gamma
  float sa, sb, sg;  // sines
  float tb;          // tangent of beta
  float g11, g22, g33, g12, g13, g23;
  float v;
  float as, bs, cs;     // reciprocal lengths
  float cas, cbs, cgs;  // reciprocal cosines
};

CellTerms Terms(std::span<const float, 6> cell) {
  CellTerms t{};
  t.a = cell[0];
  t.b = cell[1];
  t.c = cell[2];
  const float alpha = cell[3] * kDegreesToRadians;
  const float beta = cell[4] * kDegreesToRadians;
  const float gamma = cell[5] * kDegreesToRadians;
  t.ca = std::cos(alpha);
  t.cb = std::cos(beta);
  t.cg = std::cos(gamma);
  t.sa = std::sin(alpha);
  t.sb = std::sin(beta);
  t.sg = std::sin(gamma);
  t.tb = std::tan(beta);
  t.g11 = t.a * t.a;
  t.g22 = t.b * t.b;
  t.g33 = t.c * t.c;
  t.g12 = t.a * t.b * t.cg;
  t.g13 = t.a * t.c * t.cb;
  t.g23 = t.b * t.c * t.ca;
  // V^2 = det G.
  t.v = std::sqrt(t.g11 * t.g22 * t.g33 + 2.0f * t.g12 * t.g13 * t.g23 - t.g22 * t.g13 * t.g13 -
                  t.g11 * t.g23 * t.g23 - t.g33 * t.g12 * t.g12);
  t.as = t.b * t.c * t.sa / t.v;
  t.bs = t.a * t.c * t.sb / t.v;
  t.cs = t.a * t.b * t.sg / t.v;
  t.cas = (t.cb * t.cg - t.ca) / (t.sb * t.sg);
  t.cbs = (t.cg * t.ca - t.cb) / (t.sg * t.sa);
  t.cgs = (t.ca * t.cb - t.cg) / (t.sa * t.sb);
  return t;
}

Matrix33 FromRows(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32,
                  float m33) {
  return Matrix33{m11, m21, m31, m12, m22, m32, m13, m23, m33};
}

}  // namespace

Matrix33 MetricTensor(std::span<const float, 6> cell) {
  const CellTerms t = Terms(cell);
  return FromRows(t.g11, t.g12, t.g13, t.g12, t.g22, t.g23, t.g13, t.g23, t.g33);
}

Matrix33 ReciprocalMetricTensor(std::span<const float, 6> cell) {
  const CellTerms t = Terms(cell);
  const float g12 = t.as * t.bs * t.cgs;
  const float g13 = t.as * t.cs * t.cbs;
  const float g23 = t.bs * t.cs * t.cas;
  return FromRows(t.as * t.as, g12, g13, g12, t.bs * t.bs, g23, g13, g23, t.cs * t.cs);
}

std::array<float, 6> ReciprocalCell(std::span<const float, 6> cell) {
  const CellTerms t = Terms(cell);
  return {t.as, t.bs, t.cs, t.cas, t.cbs, t.cgs};
}

float CellVolume(std::span<const float, 6> cell) { return Terms(cell).v; }

Matrix33 OrthMatrixCz(std::span<const float, 6> cell) {
  const CellTerms t = Terms(cell);
  return FromRows(t.a * t.sb, -t.b * t.sa * t.cgs, 0.0f,  //
                  0.0f, 1.0f / t.bs, 0.0f,                //
                  t.a * t.cb, t.b * t.ca, t.c);
}

Matrix33 FractMatrixCz(std::span<const float, 6> cell) {
  const CellTerms t = Terms(cell);
  const float sgs = std::sin(std::acos(t.cgs));
  return FromRows(t.as * sgs, t.b * t.bs * t.cgs * t.sa / (t.a * t.sb), 0.0f,  //
                  0.0f, t.bs, 0.0f,                                          //
                  -1.0f / (t.c * t.tb), -t.b * t.bs * (t.ca + t.cgs * t.sa * t.cb / t.sb) / t.c, 1.0f / t.c);
}

Matrix33 OrthMatrixAx(std::span<const float, 6> cell) {
  const CellTerms t = Terms(cell);
  return FromRows(t.a, t.b * t.cg, t.c * t.cb,              //
                  0.0f, t.b * t.sg, -t.c * t.sb * t.cas,  //
                  0.0f, 0.0f, 1.0f / t.cs);
}

Matrix33 FractMatrixAx(std::span<const float, 6> cell) {
  const CellTerms t = Terms(cell);
  return FromRows(1.0f / t.a, -t.cg / (t.a * t.sg), t.as * t.cbs,  //
                  0.0f, 1.0f / (t.b * t.sg), t.bs * t.cas,       //
                  0.0f, 0.0f, t.cs);
}

float Determinant3x3(const Matrix33& m) {
  return m(1, 1) * m(2, 2) * m(3, 3) + m(1, 2) * m(2, 3) * m(3, 1) + m(1, 3) * m(2, 1) * m(3, 2) -
         m(2, 2) * m(3, 1) * m(1, 3) - m(2, 3) * m(3, 2) * m(1, 1) - m(2, 1) * m(3, 3) * m(1, 2);
}

void CellSetParameters(CELL_TYPE& record, std::span<const float, 6> cell) {
  for (int k = 0; k < 6; ++k) record.params[static_cast<std::size_t>(k)] = cell[static_cast<std::size_t>(k)];
  record.metric = MetricTensor(cell);
  record.orth = OrthMatrixCz(cell);
  record.fract = FractMatrixCz(cell);
}

void CELL_TYPE::CellSetParameters(std::span<const float, 6> cell) { ket::CellSetParameters(*this, cell); }

CELL_TYPE BuildCell(std::span<const float, 6> cell) {
  CELL_TYPE record;
  CellSetParameters(record, cell);
  return record;
}

}  // namespace ket
