#include "core/model/geometry/line_plane_listings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

constexpr float kLargestPrintedEsd = 9999.0f;
// Width of the label column of the full plane form, and where a label line is broken.
constexpr std::size_t kLabelColumn = 34;
constexpr std::size_t kLabelBreak = 33;
// Two atoms closer than this (Angstrom) define no direction.
constexpr float kSmallestPairDistance = 1e-4f;

// The trimmed text, or one blank when it is empty.
std::string AtLeastOneCharacter(std::string_view text) {
  const std::string trimmed = TrimmedBothEnds(text);
  return trimmed.empty() ? std::string(" ") : trimmed;
}

std::string FourValues(const FixedArray<float, 4, kGeometryTableCapacity>& table, int n) {
  std::string text;
  for (int i = 1; i <= 4; ++i) text += EditF(table(i, n), 10, 5);
  return text;
}

}  // namespace

void PrintGeometryLine(int n) {
  const auto& lines = GeometryLineTable;
  WriteListingLine("");
  WriteListingLine(" " + AtLeastOneCharacter(lines.Description(n)));
  WriteFormatted(OutputUnit, "(5X,A4,' xg(i) = ',3F10.5,/,18X,3F10.5,/,5X,4X,' u(i)  = ',3F10.5,/,18X,3F10.5)",
                 {std::string_view(FitText(lines.Name(n), 4)), lines.Point(1, n), lines.Point(2, n), lines.Point(3, n),
                  lines.PointEsd(1, n), lines.PointEsd(2, n), lines.PointEsd(3, n), lines.Direction(1, n),
                  lines.Direction(2, n), lines.Direction(3, n), lines.DirectionEsd(1, n), lines.DirectionEsd(2, n),
                  lines.DirectionEsd(3, n)});
}

void PrintGeometryPlane(int n, int brief) {
  auto& planes = GeometryPlaneTable;
  WriteListingLine(" ");
  WriteListingLine(" " + AtLeastOneCharacter(planes.Description(n)));
  for (int i = 1; i <= 4; ++i) planes.CoefficientEsd(i, n) = std::min(planes.CoefficientEsd(i, n), kLargestPrintedEsd);
  const std::string coefficients = FourValues(planes.Coefficients, n);
  const std::string esds = FourValues(planes.CoefficientEsd, n);
  if (brief != 0) {
    const std::string name = AtLeastOneCharacter(planes.Name(n));
    const std::string field = name.size() >= 4 ? name.substr(0, 4) : Blanks(static_cast<int>(4 - name.size())) + name;
    WriteListingLine("     " + field + "     " + coefficients);
    WriteListingLine(Blanks(14) + esds);
  } else if (geometry::AtomSelection.Count >= 2) {
    const int count = geometry::AtomSelection.Count;
    int written = 0;
    auto write_out = [&](const std::string& text) {
      std::string line = " " + FitText(text, kLabelColumn);
      if (written == 0) line += coefficients;
      if (written == 1) line += esds;
      WriteListingLine(TrimmedText(line));
      ++written;
    };
    std::string text = FitText(TrimmedBothEnds(planes.Name(n)), 6) + TrimmedBothEnds(GeometryAtomLabel(1)) + "-";
    for (int k = 2; k <= count; ++k) {
      text += TrimmedBothEnds(GeometryAtomLabel(k));
      if (k == count) {
        write_out(text);
        break;
      }
      if (text.size() + TrimmedBothEnds(GeometryAtomLabel(k + 1)).size() > kLabelBreak) {
        write_out(text);
        text = Blanks(6);
      }
      text += "-";
    }
    if (written == 1) WriteListingLine(Blanks(35) + esds);
  }
  WriteListingLine(" ");
}

bool PointAlongAtomPair(float d) {
  const Matrix33& g = CellMetric.DirectMetric;
  std::array<float, 3> v{};
  for (int i = 1; i <= 3; ++i) v[i - 1] = GeometryAtomSite(i, 2) - GeometryAtomSite(i, 1);
  float r2 = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) r2 += v[i - 1] * g(i, j) * v[j - 1];
  }
  const float r = std::sqrt(std::max(r2, 0.0f));
  if (r < kSmallestPairDistance) return false;
  WriteListingLine("");
  WriteListingLine(" The coordinates of a point between two atoms:");
  WriteSelectionCaption();
  WriteListingLine(" (having a distance :" + EditF(r, 10, 3) + ")");
  WriteListingLine(" at a distance from the first atom of :" + EditF(d, 10, 3));
  WriteListingLine(" ... is :");
  std::array<float, 3> p{}, esd{};
  for (int i = 1; i <= 3; ++i) {
    const float s1 = GeometryAtomEsd(i, 1), s2 = GeometryAtomEsd(i, 2);
    p[i - 1] = GeometryAtomSite(i, 1) + d * v[i - 1] / r;
    esd[i - 1] = std::sqrt((s1 * s1 + s2 * s2) / 2.0f);
  }
  WriteFormatted(OutputUnit, "(' P(x,y,z) :',3F10.4,/,11X,3F10.4)", {p[0], p[1], p[2], esd[0], esd[1], esd[2]});
  return true;
}

void ClearGeometryLinesAndPlanes() {
  auto& lines = GeometryLineTable;
  auto& planes = GeometryPlaneTable;
  lines.Count = 0;
  planes.Count = 0;
  for (int n = 1; n <= kGeometryTableCapacity; ++n) {
    lines.Name(n).clear();
    lines.Description(n).clear();
    planes.Name(n).clear();
    planes.Description(n).clear();
    for (int i = 1; i <= 3; ++i) {
      lines.Point(i, n) = lines.PointEsd(i, n) = lines.Direction(i, n) = lines.DirectionEsd(i, n) = 0.0f;
    }
    for (int i = 1; i <= 4; ++i) planes.Coefficients(i, n) = planes.CoefficientEsd(i, n) = 0.0f;
  }
}

}  // namespace ket
