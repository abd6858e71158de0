#include "core/model/geometry/distances_angles.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/numerics/cell_translation.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/esd_notation.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/geometry/bonded_neighbours.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/metric_geometry.hpp"

namespace ket {

FixedArray<float, 4> GeometryLimits;

namespace {

const StartValue kStartValues[] = {GeometryLimits};

using V3 = std::array<float, 3>;

constexpr int kIdentityCode = 1555;
// The translation digits of a packed code hold -5..+4 on each axis.
constexpr int kLowestTranslation = -5;
constexpr int kHighestTranslation = 4;
constexpr float kDefaultVdwRadius = 2.0f;
// Images of one partner closer than this (Angstrom) are the same image.
constexpr float kSameImage = 0.01f;
constexpr float kSmallestHBondAngle = 80.0f;
constexpr int kMaxContactAtoms = 200;
constexpr std::size_t kLineLength = 160;

// Elements that take part in hydrogen bonds as acceptors: C N O F S Cl Se Br I.
bool IsHBondAcceptorElement(int z) {
  return z == 6 || z == 7 || z == 8 || z == 9 || z == 16 || z == 17 || z == 34 || z == 35 || z == 53;
}

struct Neighbour {
  int atom = 0;
  float distance = 0.0f;
  int code = 0;
  V3 image{};
  V3 esd{};
};

struct Calculation {
  int mode = 0;
  int what = 0;
  int width = 0;  // the longest trimmed label
  float radius = 0.0f;
  float lowest = 0.0f;
  FixedArray<float, kSpeciesTableSize, kSpeciesTableSize> pair_limit;
  std::vector<int> role;
  std::vector<Neighbour> neighbours;
  std::vector<std::string> hbond_lines;
  bool contacts = false;
  bool overflow_reported = false;
};

// During the calculation the species codes of the working list hold plain species numbers.
int SpeciesOf(int atom) { return AtomSpeciesCode(atom); }
int AtomicNumberOf(int atom) {
  const int s = SpeciesOf(atom);
  return s >= 1 && s <= kSpeciesTableSize ? SpeciesAtomicNumber(s) : 0;
}
V3 SiteOf(int atom) { return {AtomSite(1, atom), AtomSite(2, atom), AtomSite(3, atom)}; }
V3 EsdOf(int atom) { return {AtomSiteEsd(1, atom), AtomSiteEsd(2, atom), AtomSiteEsd(3, atom)}; }
float EsdSum(int atom) { return AtomSiteEsd(1, atom) + AtomSiteEsd(2, atom) + AtomSiteEsd(3, atom); }

// A coordinate rounded to 6 decimals through its printed form, so that images that differ only
// by rounding of the operators compare equal.
float RoundedToSixDecimals(float v) {
  const std::string text = TrimmedBothEnds(EditF(v, 20, 6));
  float value = v;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string WithEsd(float value, float esd) {
  std::string text;
  int length = 0;
  FormatValueWithEsd(value, esd, 2, text, length, 40);
  return text.substr(0, std::max(length, 0));
}

// Writes text into line from column (1-based), growing the line as needed.
void PutAt(std::string& line, std::size_t column, std::string_view text) {
  if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
  line.replace(column - 1, text.size(), text);
}

std::string LabelWithCode(int atom, int code, int width) {
  std::string text;
  int next = 0;
  PutAtomLabel(atom, width, 1, next, text);
  int position = next;
  PutSymmetryCode(position, code, text);
  return text;
}

// The CIF site-symmetry field: "." for the atom itself, else N_lmn and one blank.
std::string CifSymmetryField(int code) {
  if (code == kIdentityCode) return ".";
  std::string text;
  int position = 1;
  PutSymmetryCode(position, code, text);
  return text + " ";
}

void WriteCif(std::string_view line) { UnitWriteLine(kGeometryCifUnit, TrimmedText(line)); }

void WriteAtomCodeLegend() {
  WriteListingLine("");
  WriteListingLine(" Atom code : label.N_lmn     ");
  WriteListingLine(" label     : atom label       ");
  WriteListingLine(" N         : No.of symmetry operator in the Table,");
  WriteListingLine(" l,m,n     : lattice translation (l-5) for x, (m-5) for y, (n-5) for z");
  WriteListingLine("");
}

void SetLimits(Calculation& calc) {
  auto& l = GeometryLimits;
  if (calc.mode == kGeometryAny) {
    if (l(2) + l(4) <= 0.0f) l = FixedArray<float, 4>{0.1f, 1.7f, 0.1f, 1.7f};
    ReportProgress(" Distances & Angles Calculation", 0, 0);
    WriteListingLine("");
    WriteListingLine(" Limits for interatomic bonds & angles:");
    WriteListingLine(EditF(l(1), 8, 3) + EditF(l(2), 8, 3) + EditF(l(3), 8, 3) + EditF(l(4), 8, 3));
    calc.radius = std::max(l(2), l(4));
  } else {
    if (l(1) == 0.0f) l(1) = 0.1f;
    if (l(2) == 0.0f) l(2) = 0.3f;
    if (l(4) != 0.0f) l(3) = l(1);
    calc.radius = -1.0f;
    for (int a = 1; a <= SpeciesCount; ++a) {
      for (int b = 1; b <= SpeciesCount; ++b) {
        if (calc.mode == kGeometryLong) {
          float ra = VdwRadiusByZ(SpeciesAtomicNumber(a));
          float rb = VdwRadiusByZ(SpeciesAtomicNumber(b));
          if (ra == 0.0f) ra = kDefaultVdwRadius;
          if (rb == 0.0f) rb = kDefaultVdwRadius;
          calc.pair_limit(a, b) = ra + rb + l(2);
        } else {
          calc.pair_limit(a, b) = SpeciesPairDistance(2, a, b);
        }
      }
    }
    if (calc.mode == kGeometryShort) ReportProgress(" Distances & Angles Calculation", 0, 0);
    for (int a = 1; a <= SpeciesCount; ++a) {
      for (int b = 1; b <= SpeciesCount; ++b) calc.radius = std::max(calc.radius, calc.pair_limit(a, b));
    }
  }
  calc.lowest = l(3) > 0.0f ? std::min(l(1), l(3)) : l(1);
}

void LongModeSetUp(Calculation& calc) {
  const auto& l = GeometryLimits;
  ReportProgress(" H-Bond(s) Geometry", 0, 0);
  if (CifGeometryOutput == 0) {
    WriteListingLine("");
    WriteListingLine(" Hydrogen Bonds and Contacts (*) within the sum of van der Waals radii plus" + EditF(l(2), 6, 2));
    WriteListingLine(" Intramolecular contacts between atoms closer than four bonds are omitted");
    WriteListingLine("");
    WriteListingLine(" Species to species     limit");
    for (int a = 1; a <= SpeciesCount; ++a) {
      for (int b = a; b <= SpeciesCount; ++b) {
        WriteListingLine("   " + FitText(SpeciesSymbols(a), 4) + Blanks(8) + FitText(SpeciesSymbols(b), 4) +
                         EditF(calc.pair_limit(a, b), 10, 3));
      }
    }
    WriteAtomCodeLegend();
  } else {
    for (const char* line : {"  ", "  ", "loop_", "_geom_contact_atom_site_label_1", "_geom_contact_atom_site_label_2",
                             "_geom_contact_distance", "_geom_contact_site_symmetry_1", "_geom_contact_site_symmetry_2",
                             "_geom_contact_publ_flag"}) {
      UnitWriteLine(kGeometryCifUnit, line);
    }
  }
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) {
    const int z = AtomicNumberOf(atom);
    const int role = z == 1 ? -1 : (IsHBondAcceptorElement(z) ? 1 : 0);
    calc.role[atom] = role;
    CentreSelection(atom) = role != 0 ? 1 : 0;
    PartnerSelection(atom) = CentreSelection(atom);
  }
  calc.contacts = WorkingAtomCount <= kMaxContactAtoms && SpeciesCount >= 1 && SpeciesAtomicNumber(1) == 1;
}

bool IsNeighbourOf(int atom, int other) {
  const int count = BondedNeighbourTable(2, atom);
  for (int r = 3; r < count + 3; ++r) {
    if (BondedNeighbourTable(r, atom) == other) return true;
  }
  return false;
}

// True when j and i are joined by a chain of at most four bonds: a neighbour k1 of j, or a
// neighbour of k1, or a neighbour of that, is a neighbour of i (or i itself through k1).
bool WithinFourBonds(int i, int j) {
  if (!BondedNeighbourTable.allocated() || j > BondedNeighbourTable.size(2) || i > BondedNeighbourTable.size(2)) {
    return false;
  }
  auto neighbours = [](int atom) {
    std::vector<int> list;
    for (int r = 3; r < BondedNeighbourTable(2, atom) + 3; ++r) list.push_back(BondedNeighbourTable(r, atom));
    return list;
  };
  for (int k1 : neighbours(j)) {
    if (k1 == i || IsNeighbourOf(i, k1)) return true;
    for (int k2 : neighbours(k1)) {
      if (k2 == i || IsNeighbourOf(i, k2)) return true;
      for (int k3 : neighbours(k2)) {
        if (IsNeighbourOf(i, k3)) return true;
      }
    }
  }
  return false;
}

void WriteTooFarWarning(int atom) {
  std::string label = TrimmedBothEnds(AtomLabelText(atom));
  label = label.size() >= 8 ? label.substr(0, 8) : Blanks(static_cast<int>(8 - label.size())) + label;
  WriteListingLine("");
  WriteListingLine("     *****Warning***** too large limits for dist.");
  WriteListingLine(Blanks(24) + "or");
  WriteListingLine(Blanks(24) + "atom " + label + " too far from the origin");
  WriteListingLine("");
}

void ContactLine(const Calculation& calc, int centre, int partner, int code, float d, float su) {
  const int w = calc.width;
  const std::string value = WithEsd(d, su);
  std::string line;
  int next = 0;
  if (CifGeometryOutput == 0) {
    PutAtomLabel(centre, w, 1, next, line);
    const int c = std::max(next - 1, 1 + w);
    PutAt(line, c, "- ");
    PutAtomLabel(partner, w, c + 2, next, line);
    int position = next;
    PutSymmetryCode(position, code, line);
    const int mark = std::max(position, c + 2 + w);
    PutAt(line, mark, calc.role[centre] == 0 && calc.role[partner] == 0 ? "(*)" : "   ");
    PutAt(line, std::max(mark + 4, 25), value);
    WriteListingLine(TrimmedText(line));
  } else {
    PutAtomLabel(centre, w, 1, next, line);
    PutAtomLabel(partner, w, w + 3, next, line);
    PutAt(line, std::max(2 * w + 5, 17), value);
    line = TrimmedText(line) + "  " + CifSymmetryField(kIdentityCode) + "  " + CifSymmetryField(code) + "  yes";
    WriteCif(line);
  }
}

void HydrogenBondLine(Calculation& calc, int hydrogen, int acceptor, int code, const V3& image, float d_ha,
                      float su_ha) {
  if (!BondedNeighbourTable.allocated() || hydrogen > BondedNeighbourTable.size(2) ||
      BondedNeighbourTable(2, hydrogen) < 1) {
    return;  // a hydrogen without a bonded atom has no donor
  }
  const int donor = BondedNeighbourTable(3, hydrogen);
  const Matrix33& g = CellMetric.DirectMetric;
  const V3 d = SiteOf(donor);
  const V3 h = SiteOf(hydrogen);
  float d_dh = 0.0f, su_dh = 0.0f, d_da = 0.0f, su_da = 0.0f, angle = 0.0f, su_angle = 0.0f;
  MetricDistance(g, d, h, d_dh);
  if (EsdSum(hydrogen) > 0.0f) MetricDistanceEsd(g, d, h, EsdOf(donor), EsdOf(hydrogen), su_dh);
  MetricDistance(g, image, d, d_da);
  if (EsdSum(acceptor) > 0.0f && EsdSum(donor) > 0.0f) MetricDistanceEsd(g, image, d, EsdOf(acceptor), EsdOf(donor), su_da);
  MetricAngle(g, h, d, image, angle);
  const float degrees = angle * kGeometryDegreesPerRadian;
  if (degrees < kSmallestHBondAngle) return;
  if (EsdSum(hydrogen) > 0.0f && EsdSum(donor) > 0.0f && EsdSum(acceptor) > 0.0f) {
    MetricAngleEsd(g, h, d, image, EsdOf(hydrogen), EsdOf(donor), EsdOf(acceptor), angle, su_angle);
    su_angle *= kGeometryDegreesPerRadian;
  }
  const int w = calc.width;
  const std::string texts[3] = {WithEsd(d_dh, su_dh), WithEsd(d_ha, su_ha), WithEsd(d_da, su_da)};
  const std::string angle_text = WithEsd(degrees, su_angle);
  const int shift = (degrees < 100.0f ? 1 : 0) + (degrees < 10.0f ? 1 : 0);
  std::string line;
  if (CifGeometryOutput == 0) {
    auto padded = [w](std::string s) { return s.size() < static_cast<std::size_t>(w) ? FitText(s, w) : s; };
    line = padded(LabelWithCode(donor, kIdentityCode, w)) + " -- " + padded(LabelWithCode(hydrogen, kIdentityCode, w)) +
           " .. " + padded(LabelWithCode(acceptor, code, w));
    std::size_t column = 35;
    for (const std::string& text : texts) {
      PutAt(line, column, text);
      column = line.size() + 3;
    }
    PutAt(line, std::max<std::size_t>(line.size() + 3, 60) + shift, angle_text);
    line += "  ";
  } else {
    int next = 0;
    PutAtomLabel(donor, w, 1, next, line);
    PutAtomLabel(hydrogen, w, w + 3, next, line);
    PutAtomLabel(acceptor, w, 2 * w + 5, next, line);
    std::size_t column = 3 * w + 7;
    for (const std::string& text : texts) {
      PutAt(line, column, text);
      column = line.size() + 3;
    }
    PutAt(line, line.size() + 3 + shift, angle_text);
    line = TrimmedText(line) + " " + CifSymmetryField(kIdentityCode) + "  " + CifSymmetryField(kIdentityCode) + "  " +
           CifSymmetryField(code) + "  yes";
  }
  calc.hbond_lines.push_back(line.substr(0, std::min(line.size(), kLineLength)));
}

void ListAnglesOfCentre(const Calculation& calc, int centre) {
  const Matrix33& g = CellMetric.DirectMetric;
  const auto& list = calc.neighbours;
  const int w = calc.width;
  for (std::size_t a = 0; a + 1 < list.size(); ++a) {
    for (std::size_t b = a + 1; b < list.size(); ++b) {
      const Neighbour& na = list[a];
      const Neighbour& nb = list[b];
      bool same = true;
      for (int i = 0; i < 3; ++i) same = same && std::fabs(na.image[i] - nb.image[i]) <= 0.00001f;
      if (same) continue;
      std::string buffer = LabelWithCode(na.atom, na.code, w) + "  - ";
      int next = 0;
      std::string centre_label;
      PutAtomLabel(centre, w, 1, next, centre_label);
      buffer += centre_label + "  - " + LabelWithCode(nb.atom, nb.code, w);
      float angle = 0.0f, su = 0.0f;
      if (na.distance > 0.00001f && nb.distance > 0.00001f) MetricAngle(g, SiteOf(centre), na.image, nb.image, angle);
      auto has_esd = [](int atom, const V3& esd) { return esd[0] + esd[1] + esd[2] > 0.0f || AtomicNumberOf(atom) != 1; };
      if (has_esd(centre, EsdOf(centre)) && has_esd(na.atom, na.esd) && has_esd(nb.atom, nb.esd)) {
        MetricAngleEsd(g, SiteOf(centre), na.image, nb.image, EsdOf(centre), na.esd, nb.esd, angle, su);
      }
      WriteListingLine(Blanks(4) + FitText(buffer, 34) + Blanks(3) +
                       WithEsd(angle * kGeometryDegreesPerRadian, su * kGeometryDegreesPerRadian));
    }
  }
}

// The translations on one axis that can bring an image of any point within w of x.
void TranslationRange(float x, float w, int& lower, int& upper) {
  float s = x + w;
  float t = x - w;
  if (s < 0.0f) {
    s -= 1.0f;
  } else if (s >= 1.0f) {
    s += 1.0f;
  }
  if (t < 0.0f) {
    t -= 1.0f;
  } else if (t > 1.0f) {
    t += 1.0f;
  }
  // Far beyond the digits of a code either way; kept within int before the cast.
  s = std::clamp(s, -1000.0f, 1000.0f);
  t = std::clamp(t, -1000.0f, 1000.0f);
  upper = std::max(0, static_cast<int>(s) + 1);
  lower = std::min(0, static_cast<int>(t) - 1);
}

// The partners of one centre. False when the translation range leaves the digits of the packed
// codes: the calculation stops.
bool SearchCentre(Calculation& calc, int i) {
  const Matrix33& g = CellMetric.DirectMetric;
  const int n_atoms = WorkingAtomCount;
  calc.neighbours.clear();
  const V3 centre = SiteOf(i);
  const int species_i = SpeciesOf(i);
  int lower[3], upper[3];
  for (int k = 1; k <= 3; ++k) {
    const float w = calc.radius * std::sqrt(CellMetric.ReciprocalMetric(k, k));
    TranslationRange(centre[k - 1], w, lower[k - 1], upper[k - 1]);
    if (lower[k - 1] < kLowestTranslation || upper[k - 1] > kHighestTranslation) {
      WriteTooFarWarning(i);
      return false;
    }
  }
  std::string line;
  int next = 0;
  PutAtomLabel(i, calc.width, 1, next, line);
  const bool long_mode = calc.mode == kGeometryLong;
  const int first = long_mode && calc.role[i] != -1 ? i + 1 : 1;
  const float radius2 = calc.radius * calc.radius;
  const float lowest2 = calc.lowest * calc.lowest;
  for (int j = first; j <= n_atoms; ++j) {
    const int species_j = SpeciesOf(j);
    if (PartnerSelection(j) == 0 || species_j == 0) continue;
    if (long_mode && calc.role[j] == -1) continue;
    FixedArray<float, 3> x;
    for (int k = 1; k <= 3; ++k) x(k) = AtomSite(k, j);
    std::vector<V3> accepted;
    for (int op = 1; op <= SymmetryData.FullOperatorCount; ++op) {
      FixedArray<float, 3> p0;
      int repeated = 0;
      ApplySymOpToPoint(op, x, p0, repeated);
      if (repeated == 1) continue;
      for (int l = lower[0]; l <= upper[0]; ++l) {
        for (int m = lower[1]; m <= upper[1]; ++m) {
          for (int nn = lower[2]; nn <= upper[2]; ++nn) {
            const V3 t = {static_cast<float>(l), static_cast<float>(m), static_cast<float>(nn)};
            V3 p;
            for (int k = 0; k < 3; ++k) p[k] = RoundedToSixDecimals(p0(k + 1) + t[k]);
            // Each distinct image of a partner once per centre, also on special positions
            // where a translated image of one operator is the image of another. Coordinates of
            // special positions are often published to four decimals (0.3333, 0.6667), so
            // images closer than kSameImage are one image.
            const bool seen = std::any_of(accepted.begin(), accepted.end(), [&](const V3& q) {
              float apart = 0.0f;
              MetricDistance(g, p, q, apart);
              return apart < kSameImage;
            });
            if (seen) continue;
            const int code = 1000 * op + static_cast<int>(EncodeCellTranslation(t));
            if (long_mode && code == kIdentityCode && WithinFourBonds(i, j)) continue;
            float d = 0.0f;
            MetricDistance(g, centre, p, d);
            bool accept = false;
            if (long_mode) {
              accept = SpeciesPairDistance(2, species_i, species_j) < d && d <= calc.pair_limit(species_i, species_j);
            } else {
              const float d2 = d * d;
              accept = d2 <= radius2 && d2 >= lowest2 && d >= 0.00001f;
              if (calc.mode == kGeometryShort) {
                accept = accept && d2 <= calc.pair_limit(species_i, species_j) * calc.pair_limit(species_i, species_j);
              }
            }
            if (!accept) continue;
            accepted.push_back(p);
            float su = 0.0f;
            const bool unmeasured = (species_i == 1 && EsdSum(i) <= 0.0f) || (species_j == 1 && EsdSum(j) <= 0.0f);
            if (!unmeasured) MetricDistanceEsd(g, centre, p, EsdOf(i), EsdOf(j), su);
            if (long_mode) {
              if (calc.contacts && AtomicNumberOf(i) > 1 && AtomicNumberOf(j) > 1) ContactLine(calc, i, j, code, d, su);
              if (calc.role[i] == -1 && calc.role[j] == 1) HydrogenBondLine(calc, i, j, code, p, d, su);
            }
            if (calc.what == kGeometryDistancesAndAngles) {
              if (static_cast<int>(calc.neighbours.size()) < kMaxGeometryNeighbours) {
                calc.neighbours.push_back(Neighbour{j, d, code, p, EsdOf(j)});
              } else if (!calc.overflow_reported) {
                WriteListingLine(" Warning! (DunaGeom) more than " + std::to_string(kMaxGeometryNeighbours) +
                                 " neighbours of an atom: the angles use the first ones");
                calc.overflow_reported = true;
              }
            }
            // Every partner image of the centre, so that each atom's line block is its whole
            // coordination (a pair is listed under both of its atoms).
            if (!long_mode) {
              std::string entry = line.substr(0, std::min<std::size_t>(line.size(), calc.width));
              entry = FitText(entry, calc.width);
              PutAt(entry, calc.width + 1, " -");
              PutAt(entry, calc.width + 4, LabelWithCode(j, code, calc.width));
              WriteListingLine(" " + FitText(entry, 31) + EditF(p[0], 8, 4) + EditF(p[1], 8, 4) + EditF(p[2], 8, 4) +
                               "   " + WithEsd(d, su));
            }
          }
        }
      }
    }
  }
  if (calc.what == kGeometryDistancesAndAngles && !long_mode) ListAnglesOfCentre(calc, i);
  return true;
}

void WriteHydrogenBonds(const Calculation& calc) {
  if (calc.hbond_lines.empty()) return;
  if (CifGeometryOutput == 0) {
    WriteListingLine("  ");
    WriteListingLine(" H-Bond(s) Geometry ");
    WriteListingLine("  ");
  } else {
    for (const char* line :
         {"  ", "  ", "loop_", "_geom_hbond_atom_site_label_D", "_geom_hbond_atom_site_label_H",
          "_geom_hbond_atom_site_label_A", "_geom_hbond_distance_DH", "_geom_hbond_distance_HA",
          "_geom_hbond_distance_DA", "_geom_hbond_angle_DHA", "_geom_hbond_site_symmetry_D",
          "_geom_hbond_site_symmetry_H", "_geom_hbond_site_symmetry_A", "_geom_hbond_publ_flag"}) {
      UnitWriteLine(kGeometryCifUnit, line);
    }
  }
  for (const std::string& line : calc.hbond_lines) {
    if (CifGeometryOutput == 0) {
      WriteListingLine(TrimmedText(line));
    } else {
      WriteCif(line);
    }
  }
}

void WriteOperatorTable() {
  WriteListingLine("");
  WriteListingLine(" Symmetry Operations ");
  for (int n = 1; n <= SymmetryData.FullOperatorCount; ++n) {
    const std::string text = n <= SymmetryData.OperatorTextCount ? TrimmedBothEnds(SymmetryData.OperatorText(n)) : "";
    WriteListingLine(" " + EditI(n, 5) + ")   " + (text.empty() ? std::string(" ") : text));
  }
}

}  // namespace

void PutAtomLabel(int atom, int width, int position, int& next, std::string& line) {
  std::string label = AtomLabelText(atom);
  ToUpperCase(label);
  int length = 0;
  TidyText(label, length);
  AtomLabelText(atom) = FitText(label, kAtomLabelLength);
  const int copied = std::max(0, std::min(length, width));
  PutAt(line, static_cast<std::size_t>(position), label.substr(0, copied));
  next = position + copied;
}

void PutSymmetryCode(int& position, int code, std::string& line) {
  if (code == kIdentityCode) return;
  std::string text = CifGeometryOutput == 0 ? "." : "";
  text += std::to_string(code / 1000) + "_" + std::to_string(code % 1000);
  PutAt(line, static_cast<std::size_t>(position), text);
  position += static_cast<int>(text.size());
}

void CalculateDistancesAndAngles(int& mode, int& /*each_pair_once*/, int& what, int& /*operator_table*/) {
  Calculation calc;
  calc.mode = mode;
  calc.what = what;
  calc.role.assign(static_cast<std::size_t>(WorkingAtomCount) + 1, 0);
  ReportProgress(Blanks(47), 0, 0);
  if (CifGeometryOutput == 0) {
    ShowGeometryProgress(what == kGeometryDistancesOnly ? "Bond distances calculation"
                                                        : "Bond distances & angles calculation");
  }
  if (mode == kGeometryShort) {
    WriteListingLine("");
    WriteListingLine(" Bond distances and angles within the sum of covalent radii (see Table Bond Distances)");
  } else if (mode == kGeometryAny) {
    WriteListingLine("");
    WriteListingLine(" Bond distances and angles within the user range");
  }
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) {
    int length = 0;
    TidyText(AtomLabelText(atom), length);
    calc.width = std::max(calc.width, length);
  }
  SetLimits(calc);
  // The heading of "long" names the tolerance before L2 becomes the search radius.
  if (mode == kGeometryLong) LongModeSetUp(calc);
  if (mode != kGeometryAny) {
    GeometryLimits(2) = calc.radius;
    if (GeometryLimits(4) != 0.0f) GeometryLimits(4) = calc.radius;
  }
  if (mode != kGeometryLong) {
    WriteAtomCodeLegend();
    WriteListingLine("atom(i)--atom(j)" + Blanks(20) + "x" + Blanks(7) + "y" + Blanks(7) + "z" + Blanks(4) +
                     "dist.(s.u.)");
    if (what == kGeometryDistancesAndAngles) WriteListingLine("  atom(k)--atom(i)--atom(j)" + Blanks(13) + "angle(s.u.)");
    WriteListingLine("");
  }
  for (int i = 1; i <= WorkingAtomCount; ++i) {
    if (CentreSelection(i) == 0 || SpeciesOf(i) == 0) continue;
    if (!SearchCentre(calc, i)) return;
  }
  WriteHydrogenBonds(calc);
  WriteOperatorTable();
  WriteListingLine(" ");
}

void ResetDistancesAngles() { RestoreStartValues(kStartValues); }

}  // namespace ket
