#include "core/model/geometry/limit_listings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/text/esd_notation.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/distances_angles.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/geometry_tables.hpp"
#include "core/model/geometry/metric_geometry.hpp"

namespace ket {

namespace {

using V3 = std::array<float, 3>;

// Entries (neighbours, then the angles of one neighbour row) that one centre can hold.
constexpr int kAngleStore = 999;
constexpr int kConnectivityFlag = 10;
constexpr int kAnglesPerRow = 5;

V3 SiteOf(int atom) { return {AtomSite(1, atom), AtomSite(2, atom), AtomSite(3, atom)}; }
V3 EsdOf(int atom) { return {AtomSiteEsd(1, atom), AtomSiteEsd(2, atom), AtomSiteEsd(3, atom)}; }
float EsdSum(int atom) { return AtomSiteEsd(1, atom) + AtomSiteEsd(2, atom) + AtomSiteEsd(3, atom); }

float DistanceOf(int a, int b) {
  float d = 0.0f;
  MetricDistance(CellMetric.DirectMetric, SiteOf(a), SiteOf(b), d);
  return d;
}

// The value with its s.u. in parentheses, the last of `decimals` decimals in column `column`.
// A value without an s.u. (kept as -1 or 0) prints alone.
std::string ValueText(float value, float su, int decimals, int column) {
  std::string cells(128, ' ');
  PlaceValueWithEsd(value, su > 0.0f ? su : 0.0f, decimals, decimals, column, cells, 1, 0);
  return TrimmedText(cells);
}

std::string LabelField(int atom, std::size_t width) {
  return FitText(TrimmedBothEnds(AtomLabelText(atom)), width);
}

int LabelWidth() {
  int width = 0;
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) width = std::max(width, TrimmedLength(AtomLabelText(atom)));
  return width;
}

float PublicationCode(int a, int b, int c = 0) {
  if (CifGeometryOutput == 0) return kPublishBlank;
  const bool missing = EsdSum(a) == 0.0f || EsdSum(b) == 0.0f || (c > 0 && EsdSum(c) == 0.0f);
  return missing ? kPublishNo : kPublishYes;
}

int CountSelected() {
  int count = 0;
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) count += CentreSelection(atom) == 1 ? 1 : 0;
  return count;
}

// Two 40-column fields to a listing line.
class FieldLine {
 public:
  void Add(const std::string& field) {
    fields_[filled_++] = FitText(field, 40);
    if (filled_ == 2) Flush();
  }
  void Flush() {
    WriteListingLine(TrimmedText(fields_[0] + fields_[1]));
    fields_ = {std::string(40, ' '), std::string(40, ' ')};
    filled_ = 0;
  }
  int Filled() const { return filled_; }

 private:
  std::array<std::string, 2> fields_{std::string(40, ' '), std::string(40, ' ')};
  int filled_ = 0;
};

}  // namespace

void ListDistancesWithinLimits(float& lower, float& upper) {
  if (lower == 0.0f) lower = 0.2f;
  if (upper == 0.0f) upper = 1.7f;
  const bool table = GeometryJobSettings.TableOpen != 0;
  if (table) BeginGeometryTableSet(kDistanceSet);
  GeometryJobSettings.TableOptions(2) = 1;
  GeometryJobSettings.TableOptions(3) = 0;
  const int selected = CountSelected();
  if (!table && selected >= 1) {
    WriteListingLine("");
    WriteListingLine(" Distances in the limits" + EditF(lower, 10, 3) + EditF(upper, 10, 3));
    WriteListingLine("");
  }
  const std::size_t width = static_cast<std::size_t>(LabelWidth());
  FieldLine line;
  int records = 0;
  auto entry = [&](int a, int b, float d, float missing_su) {
    float su = missing_su;
    if (EsdSum(a) + EsdSum(b) > 0.0f) MetricDistanceEsd(CellMetric.DirectMetric, SiteOf(a), SiteOf(b), EsdOf(a), EsdOf(b), su);
    if (table) {
      WriteGeometryTableRecord(a, b, b, d, su, PublicationCode(a, b));
      ++records;
    } else {
      line.Add(LabelField(a, width) + " - " + LabelField(b, width) + " " + ValueText(d, su, 3, 10));
    }
  };
  if (selected >= 1) {
    int found = 0;
    for (int i = 1; i < WorkingAtomCount; ++i) {
      if (CentreSelection(i) == 0) continue;
      for (int j = i + 1; j <= WorkingAtomCount; ++j) {
        if (CentreSelection(j) == 0) continue;
        const float d = DistanceOf(i, j);
        if (d < lower || d > upper) continue;
        entry(i, j, d, -1.0f);
        ++found;
      }
    }
    if (!table) {
      if (line.Filled() > 0) line.Flush();
      if (found == 0) WriteListingLine(" Warning: no distance(s) in the limit!");
    }
  } else if (AtomBondList.allocated() && AtomBondList(1) > 0) {
    const int bonds = AtomBondList(1);
    for (int k = 1; k <= bonds; ++k) {
      const int a = AtomBondList(3 * k - 1);
      const int b = AtomBondList(3 * k);
      entry(a, b, DistanceOf(a, b), 0.0f);
    }
    if (!table) line.Flush();
  }
  if (table) EndGeometryTableSet(kDistanceSet, records);
}

void ListAnglesAroundAtoms(float& lower, float& upper) {
  if (lower == 0.0f) lower = 0.3f;
  if (upper == 0.0f) upper = 1.7f;
  const bool table = GeometryJobSettings.TableOpen != 0;
  if (table) BeginGeometryTableSet(kAngleSet);
  GeometryJobSettings.TableOptions(2) = 1;
  GeometryJobSettings.TableOptions(3) = 0;
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) {
    int length = 0;
    TidyText(AtomLabelText(atom), length);
  }
  int selected = CountSelected();
  const bool connectivity = selected == 0;
  if (!table) {
    if (connectivity) {
      WriteListingLine(" Angles from connectivity");
    } else {
      WriteListingLine("");
      WriteListingLine(" Angles around atoms in the limits" + EditF(lower, 10, 3) + EditF(upper, 10, 3));
    }
  }
  // The bonded pairs both ways, when the angles follow the connectivity.
  std::set<std::pair<int, int>> bonded;
  if (connectivity && AtomBondList.allocated() && AtomBondList(1) >= 1 && 2 * AtomBondList(1) < BondCapacity) {
    lower = 1000.0f;
    upper = 0.0f;
    for (int k = 1; k <= AtomBondList(1); ++k) {
      const int a = AtomBondList(3 * k - 1);
      const int b = AtomBondList(3 * k);
      const V3 delta = {AtomSite(1, a) - AtomSite(1, b), AtomSite(2, a) - AtomSite(2, b), AtomSite(3, a) - AtomSite(3, b)};
      float squared = 0.0f;
      MetricScalarProduct(CellMetric.DirectMetric, delta, delta, squared);
      const float d = std::sqrt(squared);
      lower = std::min(lower, d);
      upper = std::max(upper, d);
      for (int atom : {a, b}) {
        if (CentreSelection(atom) == 0) ++selected;
        CentreSelection(atom) = kConnectivityFlag;
      }
      bonded.insert({a, b});
      bonded.insert({b, a});
    }
  }
  const Matrix33& g = CellMetric.DirectMetric;
  int records = 0;
  for (int i = 1; i <= WorkingAtomCount && selected > 0; ++i) {
    if (CentreSelection(i) == 0) continue;
    struct Neighbour {
      int atom;
      float d, su;
    };
    std::vector<Neighbour> neighbours;
    for (int j = 1; j <= WorkingAtomCount && static_cast<int>(neighbours.size()) < kAngleStore; ++j) {
      if (j == i || CentreSelection(j) == 0) continue;
      if (CentreSelection(i) == kConnectivityFlag && CentreSelection(j) == kConnectivityFlag && !bonded.count({i, j})) {
        continue;
      }
      const float d = DistanceOf(i, j);
      if (d < lower || d > upper) continue;
      float su = -1.0f;
      if (EsdSum(i) + EsdSum(j) > 0.00001f) MetricDistanceEsd(g, SiteOf(i), SiteOf(j), EsdOf(i), EsdOf(j), su);
      neighbours.push_back({j, d, su});
    }
    const int k = static_cast<int>(neighbours.size());
    if (k < 2) continue;
    const std::string centre = TrimmedBothEnds(AtomLabelText(i));
    if (!table) {
      WriteListingLine("Angles around " + FitText(centre, std::max<std::size_t>(centre.size(), 6)) + " (there are " +
                       std::to_string(k) + " atoms in the limits)");
    }
    for (int n = 1; n <= k; ++n) {
      const Neighbour& nb = neighbours[static_cast<std::size_t>(n - 1)];
      const std::string label = TrimmedBothEnds(AtomLabelText(nb.atom));
      // 20 columns, wider rather than cut when the s.u. runs past them.
      std::string head = FitText(label, std::max<std::size_t>(label.size(), 6)) + " * " + ValueText(nb.d, nb.su, 3, 10);
      head = FitText(head, std::max<std::size_t>(head.size(), 20));
      if (n == 1) {
        if (!table) WriteListingLine(TrimmedText(head));
        continue;
      }
      std::string row(130, ' ');
      int in_row = 0;
      // The angles of this row share the store with the k neighbours.
      const int room = std::max(0, kAngleStore - k);
      for (int m = 1; m <= std::min(n - 1, room); ++m) {
        const Neighbour& nm = neighbours[static_cast<std::size_t>(m - 1)];
        float angle = 0.0f, su = 0.0f;
        MetricAngle(g, SiteOf(i), SiteOf(nm.atom), SiteOf(nb.atom), angle);
        if (EsdSum(i) + EsdSum(nm.atom) + EsdSum(nb.atom) > 0.00001f) {
          MetricAngleEsd(g, SiteOf(i), SiteOf(nm.atom), SiteOf(nb.atom), EsdOf(i), EsdOf(nm.atom), EsdOf(nb.atom), angle,
                         su);
        }
        const float degrees = angle * kGeometryDegreesPerRadian;
        const float su_degrees = su * kGeometryDegreesPerRadian;
        if (table) {
          WriteGeometryTableRecord(nm.atom, i, nb.atom, degrees, su_degrees, PublicationCode(nm.atom, i, nb.atom));
          ++records;
          continue;
        }
        PlaceValueWithEsd(degrees, su_degrees, 1, 1, 7 + 10 * in_row, row, 1, 0);
        if (++in_row == kAnglesPerRow || m == std::min(n - 1, room)) {
          WriteListingLine(TrimmedText(head + "  * " + TrimmedText(row)));
          row.assign(130, ' ');
          in_row = 0;
        }
      }
    }
  }
  if (table) EndGeometryTableSet(kAngleSet, records);
}

}  // namespace ket
