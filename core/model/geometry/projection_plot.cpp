#include "core/model/geometry/projection_plot.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/least_squares_plane.hpp"

namespace ket {

namespace {

// The plot area is 70 characters wide inside a frame of 77; a character is 0.254 cm and a row
// 0.6 of a character's width high.
constexpr float kPlotWidth = 70.0f;
constexpr float kLargestScale = 9.84252f;
constexpr float kRowsPerCharacter = 0.6f;
constexpr float kCentimetresPerCharacter = 0.254f;
constexpr int kFrameInside = 77;

void FrameRow() { WriteListingLine(" *" + Blanks(kFrameInside) + "*"); }
void FrameEdge() { WriteListingLine(" " + std::string(79, '*')); }

}  // namespace

void PlotProjectionOnPlane() {
  const int n = geometry::AtomSelection.Count;
  if (n < 4) {
    WriteListingLine("");
    WriteListingLine("     ***** please enter some more atom ");
    WriteListingLine("");
    return;
  }
  WriteListingLine("");
  WriteListingLine(" Plot projection on the l.s. plane:");
  WriteSelectionCaption();
  // A failed fit leaves the directions of the previous one, as good a frame as any to draw in.
  int status = 0;
  LeastSquaresPlane(status);
  float low[3] = {100000.0f, 100000.0f, 100000.0f};
  float high[3] = {-100000.0f, -100000.0f, -100000.0f};
  for (int k = 1; k <= n; ++k) {
    float p[3] = {};
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) p[i - 1] += PlaneFit.Normals(i, j) * GeometryAtomSite(j, k);
    }
    for (int i = 1; i <= 3; ++i) {
      GeometryAtomSite(i, k) = p[i - 1];
      low[i - 1] = std::min(low[i - 1], p[i - 1]);
      high[i - 1] = std::max(high[i - 1], p[i - 1]);
    }
  }
  const float extent2 = high[1] - low[1];
  const float extent3 = high[2] - low[2];
  const bool wide_second = kPlotWidth / extent2 < 7.8740153f;
  const int horizontal = wide_second ? 3 : 2;
  const int vertical = wide_second ? 2 : 3;
  const float scale = std::min(kPlotWidth / std::max(extent2, extent3), kLargestScale);
  // Atoms by increasing height, drawn from the top.
  std::vector<float> heights(n);
  std::vector<int> order(n);
  for (int k = 1; k <= n; ++k) {
    heights[k - 1] = GeometryAtomSite(vertical, k);
    order[k - 1] = k;
  }
  ShellSortRealsWithCompanion(1, heights, 1, n, order);
  WriteFormatted(OutputUnit, "(' Scale :',F6.2,' cms/a',/,/,1X,79('*'))", {scale * kCentimetresPerCharacter});
  for (int k = 0; k < 3; ++k) FrameRow();
  const float top = high[vertical - 1];
  const float left = low[horizontal - 1];
  const float width = high[horizontal - 1] - left;
  int rows = 0;
  for (int m = n; m >= 1; --m) {
    const int atom = order[m - 1];
    const int skip = static_cast<int>((top - GeometryAtomSite(vertical, atom)) * kRowsPerCharacter * scale -
                                      static_cast<float>(rows) + 0.5f);
    for (int k = 0; k < skip; ++k) FrameRow();
    rows += skip;
    const std::string label = TrimmedBothEnds(GeometryAtomLabel(atom));
    const int length = static_cast<int>(label.size());
    int h = static_cast<int>((GeometryAtomSite(horizontal, atom) - left) * scale + (kPlotWidth - width * scale) * 0.5f +
                             1.5f);
    // A label must stay inside the frame.
    h = std::clamp(h, 1, std::max(1, kFrameInside - length));
    const std::string row = " *" + Blanks(h) + label;
    WriteListingLine(FitText(row, 79) + "*");
  }
  for (int k = 0; k < 2; ++k) FrameRow();
  FrameEdge();
  WriteListingLine("");
}

}  // namespace ket
