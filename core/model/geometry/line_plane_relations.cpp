#include "core/model/geometry/line_plane_relations.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/text/esd_notation.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/line_plane_listings.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

using V3 = std::array<float, 3>;

constexpr int kDistanceDecimals = 3;
constexpr int kAngleDecimals = 1;
constexpr std::size_t kEntryWidth = 25;
constexpr int kEntriesPerLine = 3;

float Form(const Matrix33& m, const V3& u, const V3& v) {
  float s = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) s += u[i - 1] * m(i, j) * v[j - 1];
  }
  return s;
}

V3 SelectedSite(int k) { return {GeometryAtomSite(1, k), GeometryAtomSite(2, k), GeometryAtomSite(3, k)}; }
V3 SelectedEsd(int k) { return {GeometryAtomEsd(1, k), GeometryAtomEsd(2, k), GeometryAtomEsd(3, k)}; }

// diag(mean over the selected atoms of s_j^2): the spread of the selection's e.s.d.s that the
// distance e.s.d.s add to each atom's own.
V3 MeanSquaredEsds() {
  V3 e{};
  const int n = geometry::AtomSelection.Count;
  for (int k = 1; k <= n; ++k) {
    for (int j = 1; j <= 3; ++j) e[j - 1] += GeometryAtomEsd(j, k) * GeometryAtomEsd(j, k);
  }
  for (float& v : e) v /= static_cast<float>(std::max(n, 1));
  return e;
}

// sigma^2 = (v^T E v + sum_j v_j^2 s_j^2) / (v^T M v); small negatives from rounding count as 0.
float DistanceEsd(const V3& v, const V3& mean, const V3& own, const Matrix33& m) {
  if (GeometryJobSettings.UseCoordinateEsds <= 0) return 0.0f;
  float numerator = 0.0f;
  for (int j = 0; j < 3; ++j) numerator += v[j] * v[j] * (mean[j] + own[j] * own[j]);
  float variance = numerator / Form(m, v, v);
  if (variance > -0.1f && variance < 0.0f) variance = 0.0f;
  return std::sqrt(variance);
}

std::string WithEsd(float value, float esd, int decimals) {
  std::string text;
  int length = 0;
  FormatValueWithEsd(value, esd, decimals, text, length, 40);
  return text.substr(0, std::max(length, 0));
}

// Entries of 25 characters, three to a listing line that begins with one blank.
class EntryLine {
 public:
  void Add(const std::string& piece) {
    line_ += FitText(TrimmedBothEnds(piece), kEntryWidth);
    if (++entries_ == kEntriesPerLine) Flush();
  }
  void Flush() {
    if (entries_ > 0) WriteListingLine(TrimmedText(line_));
    line_ = " ";
    entries_ = 0;
  }

 private:
  std::string line_ = " ";
  int entries_ = 0;
};

// The value text aligned so that its decimal point (or its parenthesis) stands in column 5.
std::string AlignedOnPoint(const std::string& text) {
  std::size_t p = text.find('.');
  if (p == std::string::npos) p = text.find('(');
  const int position = p == std::string::npos ? 5 : static_cast<int>(p) + 1;
  return position < 5 ? Blanks(5 - position) + text : text;
}

V3 PlaneNormal(int p) {
  return {GeometryPlaneTable.Coefficients(1, p), GeometryPlaneTable.Coefficients(2, p),
          GeometryPlaneTable.Coefficients(3, p)};
}

// The angle between two vectors under metrics ma and mb (the cross form under mab), with its
// perturbation e.s.d.; inputs drawn per component, first of a then of b.
void AngleWithPerturbation(std::span<float, 3> a, std::span<const float, 3> a_esd, std::span<float, 3> b,
                           std::span<const float, 3> b_esd, const Matrix33& ma, const Matrix33& mb, bool mixed,
                           float& angle, float& esd) {
  std::array<float* const, 6> inputs = {&a[0], &b[0], &a[1], &b[1], &a[2], &b[2]};
  const std::array<float, 6> input_esds = {a_esd[0], b_esd[0], a_esd[1], b_esd[1], a_esd[2], b_esd[2]};
  auto compute = [&](std::span<float> q) {
    const V3 u = {a[0], a[1], a[2]};
    const V3 v = {b[0], b[1], b[2]};
    // A line against a plane normal: direct against reciprocal components, a plain sum.
    const float cross = mixed ? u[0] * v[0] + u[1] * v[1] + u[2] * v[2] : Form(ma, u, v);
    const float c = cross / (std::sqrt(Form(ma, u, u)) * std::sqrt(Form(mb, v, v)));
    q[0] = std::acos(std::clamp(c, -1.0f, 1.0f));
    return true;
  };
  std::array<float, 1> reference{}, esds{};
  EstimateByPerturbation(inputs, input_esds, compute, reference, esds);
  angle = reference[0] * kGeometryDegreesPerRadian;
  esd = esds[0] * kGeometryDegreesPerRadian;
}

void ReportAngle(float angle, float esd, const char* result_format, const char* progress) {
  const std::string text = WithEsd(angle, esd, kAngleDecimals);
  SetGeometryResultText(text);
  WriteFormatted(OutputUnit, result_format, {std::string_view(text)});
  ShowGeometryProgress(std::string(progress) + text + " degrees");
}

}  // namespace

void PrintAtomPlaneDistances(int p) {
  const Matrix33& g_star = CellMetric.ReciprocalMetric;
  const V3 mean = MeanSquaredEsds();
  EntryLine line;
  for (int m = 1; m <= geometry::AtomSelection.Count; ++m) {
    V3 n = PlaneNormal(p);
    const float length = std::sqrt(Form(g_star, n, n));
    for (float& v : n) v /= length;
    const float d = GeometryPlaneTable.Coefficients(4, p) / length;
    const V3 x = SelectedSite(m);
    const float distance = n[0] * x[0] + n[1] * x[1] + n[2] * x[2] - d;
    const float esd = DistanceEsd(n, mean, SelectedEsd(m), g_star);
    line.Add(FitText(GeometryAtomLabel(m), 8) + AlignedOnPoint(WithEsd(distance, esd, kDistanceDecimals)));
  }
  line.Flush();
}

void PrintAtomLineDistances(int l) {
  const Matrix33& g = CellMetric.DirectMetric;
  const auto& lines = GeometryLineTable;
  const V3 u = {lines.Direction(1, l), lines.Direction(2, l), lines.Direction(3, l)};
  const V3 mean = MeanSquaredEsds();
  EntryLine line;
  for (int m = 1; m <= geometry::AtomSelection.Count; ++m) {
    const V3 x = SelectedSite(m);
    const V3 delta = {x[0] - lines.Point(1, l), x[1] - lines.Point(2, l), x[2] - lines.Point(3, l)};
    const float along = Form(g, u, delta);
    const float distance = std::sqrt(std::fabs(Form(g, delta, delta) - along * along));
    const float esd = DistanceEsd(u, mean, SelectedEsd(m), CellMetric.ReciprocalMetric);
    SetGeometryResultText(EditF(distance, 8, 3));
    line.Add(FitText(GeometryAtomLabel(m), 8) + "   " + WithEsd(distance, esd, kDistanceDecimals));
  }
  line.Flush();
}

void ListDistancesFromPlane() {
  ShowGeometryProgress("Calculate distance(s) of the atom(s) from the plane");
  WriteListingLine("");
  WriteListingLine(" Distance(s) of the atom(s):");
  WriteSelectionCaption();
  WriteListingLine(" ... from the plane:");
  PrintGeometryPlane(GeometryPlaneTable.Selected(1), 1);
  WriteListingLine(" ... are the following:");
  WriteListingLine("");
  PrintAtomPlaneDistances(GeometryPlaneTable.Selected(1));
  WriteListingLine(" ");
}

void ListDistancesFromLine() {
  ShowGeometryProgress("Calculate distance(s) of the atom(s) from the line");
  WriteListingLine("");
  WriteListingLine(" Distance(s) of the atom(s):");
  WriteSelectionCaption();
  WriteListingLine(" ... from the line:");
  PrintGeometryLine(GeometryLineTable.Selected(1));
  WriteListingLine(" ... are the following:");
  PrintAtomLineDistances(GeometryLineTable.Selected(1));
  WriteListingLine(" ");
}

void AngleLineToPlane() {
  auto& lines = GeometryLineTable;
  auto& planes = GeometryPlaneTable;
  const int l = lines.Selected(1);
  const int p = planes.Selected(1);
  WriteListingLine("");
  WriteListingLine(" The angle between the line:");
  PrintGeometryLine(l);
  WriteListingLine(" ... and the plane:");
  PrintGeometryPlane(p, 1);
  V3 u = {lines.Direction(1, l), lines.Direction(2, l), lines.Direction(3, l)};
  const V3 u_esd = {lines.DirectionEsd(1, l), lines.DirectionEsd(2, l), lines.DirectionEsd(3, l)};
  V3 n = PlaneNormal(p);
  const V3 n_esd = {planes.CoefficientEsd(1, p), planes.CoefficientEsd(2, p), planes.CoefficientEsd(3, p)};
  float angle = 0.0f, esd = 0.0f;
  AngleWithPerturbation(u, u_esd, n, n_esd, CellMetric.DirectMetric, CellMetric.ReciprocalMetric, true, angle, esd);
  ReportAngle(angle, esd, "(' ... is = ',A,' degrees',/)", "Angle between the line and the plane = ");
}

void AngleBetweenPlanes() {
  auto& planes = GeometryPlaneTable;
  const int p1 = planes.Selected(1);
  const int p2 = planes.Selected(2);
  WriteListingLine("");
  WriteListingLine(" The angle between the two planes:");
  PrintGeometryPlane(p1, 1);
  PrintGeometryPlane(p2, 1);
  V3 a = PlaneNormal(p1);
  V3 b = PlaneNormal(p2);
  const V3 a_esd = {planes.CoefficientEsd(1, p1), planes.CoefficientEsd(2, p1), planes.CoefficientEsd(3, p1)};
  const V3 b_esd = {planes.CoefficientEsd(1, p2), planes.CoefficientEsd(2, p2), planes.CoefficientEsd(3, p2)};
  float angle = 0.0f, esd = 0.0f;
  AngleWithPerturbation(a, a_esd, b, b_esd, CellMetric.ReciprocalMetric, CellMetric.ReciprocalMetric, false, angle,
                        esd);
  ReportAngle(angle, esd, "(' is...',A10,'degrees')", "Angle between the two planes = ");
}

void AngleBetweenLines() {
  auto& lines = GeometryLineTable;
  const int l1 = lines.Selected(1);
  const int l2 = lines.Selected(2);
  WriteListingLine("");
  WriteListingLine(" The angle between the two lines:");
  PrintGeometryLine(l1);
  PrintGeometryLine(l2);
  V3 a = {lines.Direction(1, l1), lines.Direction(2, l1), lines.Direction(3, l1)};
  V3 b = {lines.Direction(1, l2), lines.Direction(2, l2), lines.Direction(3, l2)};
  const V3 a_esd = {lines.DirectionEsd(1, l1), lines.DirectionEsd(2, l1), lines.DirectionEsd(3, l1)};
  const V3 b_esd = {lines.DirectionEsd(1, l2), lines.DirectionEsd(2, l2), lines.DirectionEsd(3, l2)};
  float angle = 0.0f, esd = 0.0f;
  AngleWithPerturbation(a, a_esd, b, b_esd, CellMetric.DirectMetric, CellMetric.DirectMetric, false, angle, esd);
  ReportAngle(angle, esd, "(' ... is = ',A,' degrees',/)", "Angle between the two lines = ");
}

}  // namespace ket
