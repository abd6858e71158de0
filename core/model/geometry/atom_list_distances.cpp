#include "core/model/geometry/atom_list_distances.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/esd_notation.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/metric_geometry.hpp"
#include "core/model/geometry/plane_requests.hpp"

namespace ket {
namespace {

using Vec = std::array<float, 3>;

// One atom of either list: label, position and coordinate s.u.s.
struct ListAtom {
  std::string label;
  Vec x{};
  Vec s{};
  bool has_esd() const { return s[0] + s[1] + s[2] > 0.0f; }
};

// Entry k of the selection (GeometryAtom arrays) or of the second list (PlaneItem arrays).
ListAtom ListEntry(const Array<std::string>& labels, const Array<float, 2>& site, const Array<float, 2>& esd, int k) {
  ListAtom a;
  a.label = labels(k);
  for (int i = 0; i < 3; ++i) {
    a.x[static_cast<std::size_t>(i)] = site(i + 1, k);
    a.s[static_cast<std::size_t>(i)] = esd(i + 1, k);
  }
  return a;
}
ListAtom FirstListAtom(int k) { return ListEntry(GeometryAtomLabel, GeometryAtomSite, GeometryAtomEsd, k); }
ListAtom SecondListAtom(int k) { return ListEntry(PlaneItemLabel, PlaneItemSite, PlaneItemEsd, k); }

// The label as printed: trimmed and cut to the width of the listing.
std::string Cut(const std::string& label, int w) {
  std::string t = TrimmedBothEnds(label);
  return t.substr(0, static_cast<std::size_t>(std::max(w, 0)));
}

// text placed from column (1-based) on, the line padded with blanks up to it.
void PlaceAt(std::string& line, int column, const std::string& text) {
  const std::size_t at = static_cast<std::size_t>(column - 1);
  if (line.size() < at) line.resize(at, ' ');
  line.replace(at, std::min(text.size(), line.size() - at), text);
}

std::string ValueText(float value, float esd, int decimals) {
  std::string text;
  int length = 0;
  FormatValueWithEsd(value, esd, decimals, text, length, 40);
  return text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
}

int LongestLabel(int count, bool second) {
  int w = 0;
  for (int k = 1; k <= count; ++k) {
    std::string label = second ? PlaneItemLabel(k) : GeometryAtomLabel(k);
    int length = 0;
    TidyText(label, length);
    w = std::max(w, length);
  }
  return w;
}

}  // namespace

void ListDistancesAnglesBetweenLists(int mode, int what) {
  const bool distances = what >= 0;
  const bool angles = what != kListDistancesOnly;
  std::string title;
  if (what == kListAnglesOnly) title = "Bond angles calculation";
  if (what == kListDistancesAndAngles) title = "Bond distances & angles calculation";
  if (what == kListDistancesOnly) title = "Bond distances calculation";
  if (!title.empty()) {
    MessageText = title;
    WriteListingLine("");
    WriteListingLine(" " + title);
    WriteListingLine(" (Distances without limit)");
  }
  SetProgressText(TrimmedText(MessageText));

  const int first = geometry::AtomSelection.Count;
  if (mode == kPairsWithinSelection) CopySelectionToSecondList();
  int w = LongestLabel(first, false);
  if (mode != kPairsWithinSelection) w = std::max(w, LongestLabel(SecondAtomSelection.Count, true));

  WriteListingLine("");
  if (what == kListAnglesOnly) {
    WriteListingLine("    atom(k)---------atom(i)------atom(j)     angle(s.u.)");
  } else {
    WriteListingLine("  atom(i)-(j)          dist(s.u.)");
    if (angles) {
      WriteListingLine("");
      WriteListingLine("    atom(k)---------atom(i)------atom(j)     angle(s.u.)");
    }
  }
  WriteListingLine("");

  const Matrix33& g = CellMetric.DirectMetric;
  const int partners = SecondAtomSelection.Count;
  const bool pairs_once = mode == kPairsWithinSelection && what == kListDistancesOnly;
  const int centres = pairs_once ? first - 1 : first;
  for (int c = 1; c <= centres; ++c) {
    ToUpperCase(GeometryAtomLabel(c));
    if (mode == kPairsWithinSelection) PlaneItemLabel(c) = GeometryAtomLabel(c);
    const ListAtom centre = FirstListAtom(c);
    std::vector<ListAtom> recorded;
    for (int p = pairs_once ? c + 1 : 1; p <= partners; ++p) {
      ToUpperCase(PlaneItemLabel(p));
      const ListAtom partner = SecondListAtom(p);
      float r = 0.0f;
      MetricDistance(g, centre.x, partner.x, r);
      if (r < 0.1f) continue;
      if (angles && recorded.size() < static_cast<std::size_t>(kPickedAtomCapacity)) recorded.push_back(partner);
      if (!distances) continue;
      float su = 0.0f;
      if (centre.has_esd() && partner.has_esd()) MetricDistanceEsd(g, centre.x, partner.x, centre.s, partner.s, su);
      const std::string partner_label = Cut(partner.label, w);
      std::string line = Cut(centre.label, w);
      PlaceAt(line, w + 1, " -");
      PlaceAt(line, w + 4, partner_label);
      PlaceAt(line, std::max(w + static_cast<int>(partner_label.size()) + 8, 20) + 1, ValueText(r, su, 3));
      WriteListingLine("    " + line);
    }
    if (!angles || recorded.size() < 2) continue;
    for (std::size_t j = 0; j + 1 < recorded.size(); ++j) {
      for (std::size_t k = j + 1; k < recorded.size(); ++k) {
        const ListAtom& a = recorded[j];
        const ListAtom& b = recorded[k];
        if (std::fabs(a.x[0] - b.x[0]) < 1e-5f && std::fabs(a.x[1] - b.x[1]) < 1e-5f && std::fabs(a.x[2] - b.x[2]) < 1e-5f) {
          continue;
        }
        float angle = 0.0f;
        MetricAngle(g, centre.x, a.x, b.x, angle);
        float su = 0.0f;
        if (centre.has_esd() && a.has_esd() && b.has_esd()) MetricAngleEsd(g, centre.x, a.x, b.x, centre.s, a.s, b.s, angle, su);
        const std::string la = Cut(a.label, w);
        const std::string lc = Cut(centre.label, w);
        const std::string lb = Cut(b.label, w);
        std::string line = la + "  - " + lc + "  - " + lb;
        const int column = std::max(static_cast<int>(la.size() + lc.size() + lb.size()) + 13, 30) + 1;
        PlaceAt(line, column, ValueText(angle * kGeometryDegreesPerRadian, su * kGeometryDegreesPerRadian, 2));
        WriteListingLine("    " + line);
      }
    }
  }
  WriteListingLine("");
}

}  // namespace ket
