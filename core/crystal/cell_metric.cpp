#include "core/crystal/cell_metric.hpp"

#include <cmath>

#include "core/base/text/number_format.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/crystal/permissible_origins.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/output/display_cell.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

CellRecord WorkingCell;
CELL_METRIC_TYPE CellMetric;
FixedArray<float, 192, 3> EquivalentPositionList;

namespace {

float Clamp1(float c) { return c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c); }

// (V / abc)^2 at or below this is a flat cell: the single-precision metric cannot tell it from a
// plane (V / abc below 1e-3, where ordinary cells have 0.3 to 1).
constexpr double kFlatCellVolumeFactor = 1e-6;

}  // namespace

std::string CellProblem(std::span<const float, 6> cell) {
  static const char* const kNames[6] = {"a", "b", "c", "alpha", "beta", "gamma"};
  for (int i = 0; i < 6; ++i) {
    if (!std::isfinite(cell[i])) return std::string("cell parameter ") + kNames[i] + " is not a number";
  }
  for (int i = 0; i < 3; ++i) {
    const std::string value = std::string(kNames[i]) + " = " + FormatDoubleG(cell[i]);
    if (!(cell[i] > 0.0f)) return "cell edge " + value + " is not positive";
    if (cell[i] > kMaxCellEdge) return "cell edge " + value + " is beyond " + FormatReal(kMaxCellEdge) + " Angstrom";
  }
  for (int i = 3; i < 6; ++i) {
    if (!(cell[i] > 0.0f && cell[i] < 180.0f))
      return "cell angle " + std::string(kNames[i]) + " = " + FormatDoubleG(cell[i]) +
             " is not between 0 and 180 degrees";
  }
  const double ca = std::cos(cell[3] * static_cast<double>(kDegreesToRadians));
  const double cb = std::cos(cell[4] * static_cast<double>(kDegreesToRadians));
  const double cg = std::cos(cell[5] * static_cast<double>(kDegreesToRadians));
  const double factor = 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
  if (factor <= kFlatCellVolumeFactor)
    return "cell angles " + FormatDoubleG(cell[3]) + " " + FormatDoubleG(cell[4]) + " " + FormatDoubleG(cell[5]) +
           " make no cell: each must be less than the sum of the other two, and all three less than 360";
  return {};
}

void SetCellFromRecord(const CellRecord& record) {
  WorkingCell = record;
  const float a = record(1);
  const float b = record(2);
  const float c = record(3);
  const float alpha = record(4) * DegreesToRadians;
  const float beta = record(5) * DegreesToRadians;
  const float gamma = record(6) * DegreesToRadians;
  const float ca = std::cos(alpha);
  const float cb = std::cos(beta);
  const float cg = std::cos(gamma);
  const float sa = std::sin(alpha);
  const float sb = std::sin(beta);
  const float sg = std::sin(gamma);

  // Reciprocal angles from the direct ones.
  const float cas = (cb * cg - ca) / (sb * sg);
  const float cbs = (ca * cg - cb) / (sa * sg);
  const float cgs = (ca * cb - cg) / (sa * sb);
  const float sas = std::sqrt(1.0f - cas * cas);
  const float sbs = std::sqrt(1.0f - cbs * cbs);
  const float sgs = std::sqrt(1.0f - cgs * cgs);
  const float gammas = std::atan2(sgs, cgs);

  const float as = 1.0f / (a * sb * sgs);
  const float bs = 1.0f / (b * sg * sas);
  const float cs = 1.0f / (c * sa * sbs);
  // V* = a* b* c* sin alpha* sin beta* sin gamma, the dual of V = abc sin alpha sin beta sin gamma*.
  const float vs = as * bs * cs * sas * sbs * sg;

  CELL_METRIC_TYPE& m = CellMetric;
  m.Volume = 1.0f / vs;
  m.ReciprocalEdges = {as, bs, cs};
  m.ReciprocalCosines = {cas, cbs, cgs};
  m.ClampedReciprocalCosines = {Clamp1(cas), Clamp1(cbs), Clamp1(cgs)};
  m.ReciprocalAngles = {std::acos(m.ClampedReciprocalCosines(1)), std::acos(m.ClampedReciprocalCosines(2)), gammas};

  // Fractionalisation with a along X; its inverse serves the display and the file writers.
  FracMatrix = {1.0f / a, 0.0f, 0.0f, -cg / (a * sg), 1.0f / (b * sg), 0.0f, as * cbs, bs * cas, cs};
  InvertCellMatrix();

  m.OrthogonalisationCz = {a * sb * sgs, -a * sb * cgs, a * cb, 0.0f, b * sa, b * ca, 0.0f, 0.0f, c};
  const float g12 = a * b * cg;
  const float g13 = a * c * cb;
  const float g23 = b * c * ca;
  m.DirectMetric = {a * a, g12, g13, g12, b * b, g23, g13, g23, c * c};
  const float four_thirds = 4.0f / 3.0f;
  m.FourThirdsMetric = {four_thirds * m.DirectMetric(1, 1), four_thirds * m.DirectMetric(2, 1),
                        four_thirds * m.DirectMetric(3, 1), four_thirds * m.DirectMetric(2, 2),
                        four_thirds * m.DirectMetric(3, 2), four_thirds * m.DirectMetric(3, 3)};

  m.ReciprocalBasis = {as, 0.0f, 0.0f, bs * cgs, bs * sgs, 0.0f, cs * cbs, -cs * sbs * ca, 1.0f / c};
  const float r12 = as * bs * cgs;
  const float r13 = as * cs * cbs;
  const float r23 = bs * cs * cas;
  m.ReciprocalMetric = {as * as, r12, r13, r12, bs * bs, r23, r13, r23, cs * cs};
  const FixedArray<float, 3, 3>& gs = m.ReciprocalMetric;
  m.ResolutionCoefficients = {gs(1, 1) / 4.0f, gs(2, 2) / 4.0f, gs(3, 3) / 4.0f,
                              gs(1, 2) / 2.0f, gs(1, 3) / 2.0f, gs(2, 3) / 2.0f};
  m.ResolutionCoefficientsByColumn = {gs(1, 1) / 4.0f, gs(2, 1) / 2.0f, gs(3, 1) / 2.0f,
                                      gs(2, 2) / 4.0f, gs(3, 2) / 2.0f, gs(3, 3) / 4.0f};

  // beta_ij = 2 pi^2 a*_i a*_j U_ij for i = j, twice that for i != j.
  const float four_pi_sq = 2.0f * TwoPiSquared;
  m.UToBeta = {TwoPiSquared * gs(1, 1), TwoPiSquared * gs(2, 2), TwoPiSquared * gs(3, 3),
               four_pi_sq * as * bs,    four_pi_sq * as * cs,    four_pi_sq * bs * cs};
  for (int i = 1; i <= 6; ++i) m.BetaToU(i) = 1.0f / m.UToBeta(i);
  m.BetaToU(7) = 1.0f / (TwoPi * (2.0f * TwoPi));

  LoadedDataStatus(data_flag::kCell) = 1;
}

void SetCellMetric() {
  CELL_METRIC_TYPE& m = CellMetric;
  if (m.MetricState > 0) return;
  SYMMETRY_DATA_TYPE& sym = SymmetryData;

  LatticePointTable = {1, 2, 2, 2, 2, 4, 3};
  sym.LatticePointCount = sym.LatticeType >= 1 && sym.LatticeType <= 7 ? LatticePointTable(sym.LatticeType) : 1;

  const float a = WorkingCell(1);
  const float b = WorkingCell(2);
  const float c = WorkingCell(3);
  m.DistanceCoefficients = {a * a,
                            b * b,
                            c * c,
                            2.0f * a * b * std::cos(WorkingCell(6) * DegreesToRadians),
                            2.0f * a * c * std::cos(WorkingCell(5) * DegreesToRadians),
                            2.0f * b * c * std::cos(WorkingCell(4) * DegreesToRadians)};

  // An axis is polar when every basic operator keeps the column of its rotation summing to 1,
  // i.e. maps that axis onto itself without reversing it.
  for (int j = 1; j <= 3; ++j) {
    int polar = 0;
    if (sym.Centrosymmetric == 0) {
      int sum = 0;
      for (int k = 1; k <= sym.OperatorCount; ++k) sum += sym.Rotation(k, 1, j) + sym.Rotation(k, 2, j) + sym.Rotation(k, 3, j);
      polar = sum == sym.OperatorCount ? 1 : 0;
    }
    sym.PolarFlags(j) = polar;
  }
  sym.PolarCode = 100 * sym.PolarFlags(1) + 10 * sym.PolarFlags(2) + sym.PolarFlags(3);

  m.MetricState = kMetricCurrent;
  SetPermissibleOrigins();
}

void ApplySymOp(const FixedArray<float, 3>& x, int k, float s, FixedArray<float, 3>& out, int n) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  FixedArray<float, 3> t{sym.Translation(k, 1), sym.Translation(k, 2), sym.Translation(k, 3)};
  // The inverted operator takes 1 - T, so that its translation stays positive.
  if (s == -1.0f) {
    for (int i = 1; i <= 3; ++i)
      if (std::fabs(t(i)) > 0.01f) t(i) = 1.0f - t(i);
  }
  const float sx1 = s * x(1);
  const float sx2 = s * x(2);
  const float sx3 = s * x(3);
  const int lattice = sym.LatticeType;
  for (int i = 1; i <= 3; ++i) {
    out(i) = t(i) + sym.CentringTable(lattice, i, n) + static_cast<float>(sym.Rotation(k, i, 1)) * sx1 +
             static_cast<float>(sym.Rotation(k, i, 2)) * sx2 + static_cast<float>(sym.Rotation(k, i, 3)) * sx3;
  }
}

void ApplySymOpToPoint(int k, const FixedArray<float, 3>& x, FixedArray<float, 3>& out, int& flag) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  for (int i = 1; i <= 3; ++i) {
    out(i) = static_cast<float>(sym.Rotation(k, i, 1)) * x(1) + static_cast<float>(sym.Rotation(k, i, 2)) * x(2) +
             static_cast<float>(sym.Rotation(k, i, 3)) * x(3) + sym.Translation(k, i);
  }
  if (flag == -1) {
    flag = 0;
    return;
  }
  if (k == 1) {
    const int count = sym.FullOperatorCount < 192 ? sym.FullOperatorCount : 192;
    for (int e = 1; e <= count; ++e)
      for (int i = 1; i <= 3; ++i) EquivalentPositionList(e, i) = 0.0f;
  }
  for (int i = 1; i <= 3; ++i) EquivalentPositionList(k, i) = out(i);
  constexpr float kSame = 1e-4f;
  for (int e = 1; e < k; ++e) {
    if (std::fabs(out(1) - EquivalentPositionList(e, 1)) < kSame && std::fabs(out(2) - EquivalentPositionList(e, 2)) < kSame &&
        std::fabs(out(3) - EquivalentPositionList(e, 3)) < kSame) {
      flag = 1;
      return;
    }
  }
  flag = 0;
}

void ShortestLatticeDistance(const FixedArray<float, 3>& p1, const FixedArray<float, 3>& p2, float& distance,
                             FixedArray<float, 3>& vector) {
  // Differences within (-1, 1) and their alternatives one lattice step the other way.
  FixedArray<float, 3> d;
  FixedArray<float, 3> alt;
  for (int i = 1; i <= 3; ++i) {
    d(i) = p2(i) - p1(i);
    d(i) = d(i) - std::trunc(d(i));
    alt(i) = d(i) <= 0.0f ? d(i) + 1.0f : d(i) - 1.0f;
  }
  const FixedArray<float, 6>& g = CellMetric.DistanceCoefficients;
  float best = 99999.9f;
  for (int choice = 0; choice < 8; ++choice) {
    const float x = (choice & 4) != 0 ? alt(1) : d(1);
    const float y = (choice & 2) != 0 ? alt(2) : d(2);
    const float z = (choice & 1) != 0 ? alt(3) : d(3);
    const float length = std::sqrt(g(1) * x * x + g(2) * y * y + g(3) * z * z + g(4) * x * y + g(5) * x * z + g(6) * y * z);
    if (length < best) {
      best = length;
      vector = {x, y, z};
    }
  }
  distance = best;
}

namespace {
const StartValue kStartValues[] = {WorkingCell, CellMetric, EquivalentPositionList};
}  // namespace

void ResetCellMetric() { RestoreStartValues(kStartValues); }

}  // namespace ket
