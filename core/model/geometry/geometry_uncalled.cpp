#include "core/model/geometry/geometry_uncalled.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/numerics/small_matrix.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/internal_coordinates.hpp"
#include "core/model/geometry/plane_requests.hpp"

namespace ket {

namespace {

void DumpList(std::string_view title, int count, const Array<std::string>& labels, const Array<float, 2>& site) {
  WriteListingLine(title);
  for (int k = 1; k <= count; ++k) {
    const std::string label = TrimmedText(labels(k));
    WriteListingLine(FormatText("(a,2x,3f10.5)", {std::string_view(label), site(1, k), site(2, k), site(3, k)}));
  }
}

}  // namespace

void FindPlaneByName(std::string_view name) { SelectItemByName(GeometryPlaneTable, name); }

void DumpFirstAtomList() {
  DumpList("Coordinate lista 25", geometry::AtomSelection.Count, GeometryAtomLabel, GeometryAtomSite);
}

void DumpSecondAtomList() {
  DumpList("Coordinate lista 26", SecondAtomSelection.Count, PlaneItemLabel, PlaneItemSite);
}

void PlaceAtomAlongAxis(Array<float, 2>& points, int slot, int a, float d, std::string_view axis) {
  for (int k = 1; k <= 3; ++k) points(k, slot) = 0.0f;
  int along = 0;
  if (axis == "x") along = 1;
  if (axis == "y") along = 2;
  if (axis == "z") along = 3;
  if (along == 0) return;
  for (int k = 1; k <= 3; ++k) points(k, slot) = points(k, a);
  points(along, slot) += d;
}

void ExtendCartesianFromZMatrix(int first, int& status) {
  status = 0;
  const int n = ZMatrix.Count;
  if (n < 1) return;
  int slots = 0;
  for (int i = 1; i <= n; ++i) slots = std::max(slots, ZMatrix.Rows(i).Slot);
  if (!ZMatrixPoints.allocated() || ZMatrixPoints.size(2) < slots) ZMatrixPoints.allocate(3, slots);
  for (int i = 1; i < first && i <= n; ++i)
    for (int k = 1; k <= 3; ++k) ZMatrixPoints(k, ZMatrix.Rows(i).Slot) = ZMatrix.Rows(i).Position(k);
  for (int i = std::max(first, 1); i <= n; ++i) {
    const ZMATRIX_ROW_TYPE& row = ZMatrix.Rows(i);
    PlaceAtomByInternalCoordinates(ZMatrixPoints, row.Slot, row.A, row.B, row.C, row.Distance, row.Angle, row.Torsion);
    for (int k = 1; k <= 3; ++k) ZMatrix.Rows(i).Position(k) = ZMatrixPoints(k, row.Slot);
  }
}

namespace {

// a . G b.
float BilinearForm(std::span<const float, 3> a, std::span<const float, 9> g, std::span<const float, 3> b) {
  std::array<float, 3> gb{};
  MatVecMul3(g, b, gb);
  float product = 0.0f;
  DotProduct3(a, gb, product);
  return product;
}

// The angle (radians) with the lengths through ga and gb and the product through gb, and its
// perturbation e.s.d., both turned into degrees.
void PerturbedAngle(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> ga,
                    std::span<const float, 9> gb, float& angle, float& esd) {
  const std::array<float*, 6> inputs = {&a[0], &b[0], &a[1], &b[1], &a[2], &b[2]};
  const std::array<float, 6> esds = {a[4], b[4], a[5], b[5], a[6], b[6]};
  const std::span<const float, 3> va = std::span<float, 7>(a).first<3>();
  const std::span<const float, 3> vb = std::span<float, 7>(b).first<3>();
  auto compute = [&](std::span<float> q) {
    const float c = BilinearForm(va, gb, vb) / (std::sqrt(QuadraticForm3(va, ga)) * std::sqrt(QuadraticForm3(vb, gb)));
    q[0] = std::acos(std::clamp(c, -1.0f, 1.0f));
    return true;
  };
  std::array<float, 1> reference{};
  std::array<float, 1> spread{};
  EstimateByPerturbation(inputs, esds, compute, reference, spread);
  angle = reference[0] * kGeometryDegreesPerRadian;
  esd = spread[0] * kGeometryDegreesPerRadian;
}

}  // namespace

void AngleWithMonteCarloEsd(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> g, float& angle,
                            float& esd) {
  PerturbedAngle(a, b, g, g, angle, esd);
}

void AngleWithMonteCarloEsdTwoMetrics(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> g1,
                                      std::span<const float, 9> g2, float& angle, float& esd) {
  PerturbedAngle(a, b, g1, g2, angle, esd);
}

void AngleWithMonteCarloEsdScaled(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> g,
                                  float& angle, float& esd) {
  for (std::size_t i = 4; i < 7; ++i) {
    a[i] *= GeometryRandomState.Perturbation;
    b[i] *= GeometryRandomState.Perturbation;
  }
  PerturbedAngle(a, b, g, g, angle, esd);
}

void AdvanceRandomState() { DrawGeometrySign(); }

}  // namespace ket
