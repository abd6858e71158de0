#include "core/model/geometry/plane_line_definitions.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/least_squares_plane.hpp"
#include "core/model/geometry/line_plane_listings.hpp"
#include "core/model/geometry/line_plane_relations.hpp"
#include "core/model/geometry/torsion_angles.hpp"

namespace ket {

namespace {

using V3 = std::array<float, 3>;

constexpr const char* kPlaneFormHeading = " (the plane is in the form a*x+b*y+c*z=d)";

void MoreAtomsNotice(int level) {
  if (level < 0) return;
  WriteListingLine("");
  WriteListingLine("     ***** please enter some more atom ");
  WriteListingLine("");
}

void RefuseFullTable(const char* what) {
  WriteListingLine(std::string(" Warning! (DunaGeom) no room for more ") + what + ": the job keeps " +
                   std::to_string(kGeometryTableCapacity));
}

// A new entry at the end of the plane table with its name and description, or 0 when the table
// is full.
int NewPlane(std::string_view name, std::string_view description) {
  auto& planes = GeometryPlaneTable;
  if (planes.Count >= kGeometryTableCapacity) {
    RefuseFullTable("planes");
    return 0;
  }
  const int n = ++planes.Count;
  planes.Name(n) = FitText(name, kGeometryNameLength);
  planes.Description(n) = FitText(description, kGeometryDescriptionLength);
  for (int i = 1; i <= 4; ++i) planes.Coefficients(i, n) = planes.CoefficientEsd(i, n) = 0.0f;
  return n;
}

int NewLine(std::string_view name, std::string_view description) {
  auto& lines = GeometryLineTable;
  if (lines.Count >= kGeometryTableCapacity) {
    RefuseFullTable("lines");
    return 0;
  }
  const int n = ++lines.Count;
  lines.Name(n) = FitText(name, kGeometryNameLength);
  lines.Description(n) = FitText(description, kGeometryDescriptionLength);
  return n;
}

V3 Site(int k) { return {GeometryAtomSite(1, k), GeometryAtomSite(2, k), GeometryAtomSite(3, k)}; }

void ThreeAtomHeading() {
  WriteListingLine("");
  WriteListingLine(" Calculation of the plane for three atoms");
  WriteListingLine(kPlaneFormHeading);
}

// The plane through the first three selected atoms, entered and listed in full.
void DefinePlaneThroughFirstThree(std::string_view name, std::string_view description) {
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
  if (!PlaneThroughThreePoints(Site(1), Site(2), Site(3), CellMetric.DirectMetric, CellMetric.ReciprocalMetric, a, b,
                               c, d)) {
    return;
  }
  const int n = NewPlane(name, description);
  if (n == 0) return;
  const float values[4] = {a, b, c, d};
  for (int i = 1; i <= 4; ++i) GeometryPlaneTable.Coefficients(i, n) = values[i - 1];
  PrintGeometryPlane(n, 0);
}

// The perturbation inputs: every selected atom's x, y, z in the backup, with its e.s.d.s.
void PerturbationInputs(std::vector<float*>& inputs, std::vector<float>& esds) {
  auto& backup = geometry::AtomSelection.Backup;
  for (int k = 1; k <= geometry::AtomSelection.Count; ++k) {
    for (int i = 1; i <= 3; ++i) {
      inputs.push_back(&backup(i, k));
      esds.push_back(GeometryAtomEsd(i, k));
    }
  }
}

float MetricLengthOf(const Matrix33& m, const V3& v) {
  float s = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) s += v[i - 1] * m(i, j) * v[j - 1];
  }
  return std::sqrt(std::max(s, 0.0f));
}

// The sign of a fitted direction is arbitrary; a trial is turned to agree with the reference so
// that only its change of direction enters the e.s.d.
void AlignWith(std::span<float> q, std::span<const float> reference, int components) {
  float dot = 0.0f;
  for (int i = 0; i < components; ++i) dot += q[i] * reference[i];
  if (dot < 0.0f) {
    for (float& v : q) v = -v;
  }
}

}  // namespace

bool PlaneThroughThreePoints(Position p1, Position p2, Position p3, const Matrix33& g, const Matrix33& g_star,
                             float& a, float& b, float& c, float& d) {
  const V3 u = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
  const V3 w = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
  V3 n{};
  CrossProductMetric(g, u, w, n);
  float s = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) s += n[i - 1] * g_star(i, j) * n[j - 1];
  }
  if (std::fabs(s) < 1e-4f) {
    MessageText = FitText(" The 3 points chosen can not define a plane ", kMessageTextLength);
    int answer = 0;
    ShowErrorBox("Warning", TrimmedText(MessageText), message_kind::kWarning, answer);
    return false;
  }
  const float root = std::sqrt(s);
  a = n[0] / root;
  b = n[1] / root;
  c = n[2] / root;
  d = a * p2[0] + b * p2[1] + c * p2[2];
  return true;
}

void PlaneThroughThreeAtoms(std::string_view name, std::string_view description, int level) {
  ShowGeometryProgress("Calculate the coefficients of the plane");
  if (geometry::AtomSelection.Count < 3) {
    MoreAtomsNotice(level);
    return;
  }
  if (level == 0) ThreeAtomHeading();
  DefinePlaneThroughFirstThree(name, description);
}

void PlaneNormalToLine(std::string_view name, std::string_view description) {
  const auto& lines = GeometryLineTable;
  const int l = lines.Selected(1);
  ShowGeometryProgress("Calculate the coefficients of the plane");
  WriteListingLine("");
  WriteListingLine(" Calculation of the plane normal to the line:");
  WriteListingLine(kPlaneFormHeading);
  PrintGeometryLine(l);
  WriteListingLine(" ... and through the atom:");
  WriteSelectionCaption();
  const Matrix33& g = CellMetric.DirectMetric;
  const V3 u = {lines.Direction(1, l), lines.Direction(2, l), lines.Direction(3, l)};
  const float r = MetricLengthOf(g, u);
  const int n = NewPlane(name, description);
  if (n == 0) return;
  const V3 x1 = Site(1);
  float d = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    float gu = 0.0f;
    for (int j = 1; j <= 3; ++j) gu += g(i, j) * u[j - 1];
    GeometryPlaneTable.Coefficients(i, n) = gu / r;
    d += GeometryPlaneTable.Coefficients(i, n) * x1[i - 1];
  }
  GeometryPlaneTable.Coefficients(4, n) = d;
  PrintGeometryPlane(n, 1);
}

void DefineLeastSquaresPlane(std::string_view name, std::string_view description, int level) {
  auto& selection = geometry::AtomSelection;
  ShowGeometryProgress("Calculation of the l.s. plane");
  if (selection.Count < 3) {
    MoreAtomsNotice(level);
    return;
  }
  if (selection.Count == 3) {
    ShowGeometryProgress("Calculate the coefficients of the plane");
    if (level == 0) ThreeAtomHeading();
    DefinePlaneThroughFirstThree(name, description);
    return;
  }
  if (level == 0) {
    WriteListingLine("");
    WriteListingLine(" Calculation of the l.s. plane");
    WriteListingLine(kPlaneFormHeading);
  }
  BackupSelectionCoordinates();
  const int n = NewPlane(name, description);
  if (n == 0) return;
  std::vector<float*> inputs;
  std::vector<float> input_esds;
  PerturbationInputs(inputs, input_esds);
  std::array<float, 4> reference{};
  bool first = true;
  auto compute = [&](std::span<float> q) {
    RestoreSelectionCoordinates();
    int status = 0;
    LeastSquaresPlane(status);
    if (status != 0) return false;
    float d = 0.0f;
    for (int j = 1; j <= 3; ++j) {
      q[j - 1] = PlaneFit.Normals(1, j);
      d += q[j - 1] * PlaneFit.Centroid(j);
    }
    q[3] = d;
    if (!first) AlignWith(q, reference, 3);
    first = false;
    return true;
  };
  std::array<float, 4> esds{};
  const bool fitted = EstimateByPerturbation(inputs, input_esds, compute, reference, esds);
  RestoreSelectionCoordinates();
  if (!fitted) {
    if (level == 0) WriteListingLine(" ERROR from the l.s. plane calculation");
    --GeometryPlaneTable.Count;
    selection.Count = 3;
    DefinePlaneThroughFirstThree(name, description);
    return;
  }
  for (int i = 1; i <= 4; ++i) {
    GeometryPlaneTable.Coefficients(i, n) = reference[i - 1];
    GeometryPlaneTable.CoefficientEsd(i, n) = esds[i - 1];
  }
  PrintGeometryPlane(n, 0);
  if (level == 0) {
    WriteListingLine(" Distance(s) from the l.s. plane with e.s.d.:");
    WriteListingLine("");
  }
  PrintAtomPlaneDistances(n);
  WriteListingLine(" ");
}

void DefineLeastSquaresLine(std::string_view name, std::string_view description) {
  auto& selection = geometry::AtomSelection;
  const int count = selection.Count;
  ShowGeometryProgress("Calculation  of the l.s. line");
  WriteListingLine("");
  WriteListingLine(" The least squares line through the atom(s):");
  WriteSelectionCaption();
  if (count < 2) {
    // One atom has no direction.
    MoreAtomsNotice(0);
    return;
  }
  BackupSelectionCoordinates();
  const Matrix33& g = CellMetric.DirectMetric;
  std::vector<float*> inputs;
  std::vector<float> input_esds;
  PerturbationInputs(inputs, input_esds);
  V3 point{};
  std::array<float, 3> reference{};
  bool first = true;
  auto compute = [&](std::span<float> q) {
    RestoreSelectionCoordinates();
    if (count == 2) {
      const V3 v = {GeometryAtomSite(1, 1) - GeometryAtomSite(1, 2), GeometryAtomSite(2, 1) - GeometryAtomSite(2, 2),
                    GeometryAtomSite(3, 1) - GeometryAtomSite(3, 2)};
      const float length = MetricLengthOf(g, v);
      for (int j = 0; j < 3; ++j) q[j] = v[j] / length;
      if (first) point = Site(1);
    } else {
      Matrix33 m, mean_esd;
      FixedArray<float, 3> centroid;
      BuildMomentMatrix(m, centroid, GeometryJobSettings.UseCoordinateEsds, mean_esd);
      auto& fit = PlaneFit;
      // A cubic without three real roots keeps the directions of the previous trial; the
      // reference trial has none to keep.
      if (!PrincipalDirections(m, g, fit.Eigenvalues, fit.Eigenvectors, fit.Normals) && first) return false;
      if (MatrixPrintSwitch > 4) {
        WriteListingLine("");
        for (int k = 1; k <= 3; ++k) {
          WriteFormatted(OutputUnit, "(5X,3F10.5)", {fit.Eigenvectors(k, 1), fit.Eigenvectors(k, 2), fit.Eigenvectors(k, 3)});
        }
        WriteListingLine("");
        for (int k = 1; k <= 3; ++k) {
          WriteFormatted(OutputUnit, "(5X,3F10.5)", {fit.Normals(k, 1), fit.Normals(k, 2), fit.Normals(k, 3)});
        }
      }
      for (int j = 1; j <= 3; ++j) q[j - 1] = fit.Eigenvectors(3, j);
      if (first) point = {centroid(1), centroid(2), centroid(3)};
    }
    if (!first) AlignWith(q, reference, 3);
    first = false;
    return true;
  };
  std::array<float, 3> esds{};
  const bool fitted = EstimateByPerturbation(inputs, input_esds, compute, reference, esds);
  RestoreSelectionCoordinates();
  if (!fitted) {
    WriteListingLine(" ERROR from the l.s. line calculation");
    return;
  }
  const int n = NewLine(name, description);
  if (n == 0) return;
  auto& lines = GeometryLineTable;
  for (int j = 1; j <= 3; ++j) {
    lines.Direction(j, n) = reference[j - 1];
    lines.DirectionEsd(j, n) = esds[j - 1];
    lines.Point(j, n) = point[j - 1];
    if (count == 2) {
      lines.PointEsd(j, n) = GeometryAtomEsd(j, 1);
    } else {
      float sum = 0.0f;
      for (int k = 1; k <= count; ++k) sum += GeometryAtomEsd(j, k) * GeometryAtomEsd(j, k);
      lines.PointEsd(j, n) = std::sqrt(sum) / static_cast<float>(count);
    }
  }
  WriteListingLine("...is (in the form x(i)=xg(i)+u(i)*tau ):");
  PrintGeometryLine(n);
  if (count > 2) {
    WriteListingLine(" Distance(s) from the line");
    PrintAtomLineDistances(n);
  }
  WriteListingLine(" ");
}

void MeanPointOfSelection(std::string_view name, std::span<float, 3> mean, std::span<float, 3> esd) {
  const int count = geometry::AtomSelection.Count;
  ShowGeometryProgress("Calculate the coordinates of mean point");
  WriteListingLine("");
  WriteListingLine(" The coordinates of mean point through the atoms:");
  WriteSelectionCaption();
  WriteListingLine(" ... is :");
  for (int j = 1; j <= 3; ++j) {
    float sum = 0.0f, squares = 0.0f;
    for (int k = 1; k <= count; ++k) {
      sum += GeometryAtomSite(j, k);
      squares += GeometryAtomEsd(j, k) * GeometryAtomEsd(j, k);
    }
    mean[j - 1] = sum / static_cast<float>(count);
    esd[j - 1] = std::sqrt(squares / static_cast<float>(count));
  }
  WriteFormatted(OutputUnit, "(1X,A4,3F10.5,/,5X,3F10.5)",
                 {std::string_view(FitText(name, 4)), mean[0], mean[1], mean[2], esd[0], esd[1], esd[2]});
}

}  // namespace ket
