#include "core/files/cif_writer.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/cell_constraints.hpp"
#include "core/model/angle_lists.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/torsion_list.hpp"
#include "core/model/cell_uncertainties.hpp"
#include "core/model/displacement.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

constexpr std::string_view kSeparator = "#=============================================================================";
constexpr std::string_view kXraySource = "International Tables Vol C Tables 4.2.6.8 and 6.1.1.4";
constexpr std::string_view kElectronSource = "Electron scattering factors, Acta Cryst. A24 (1968) 390-397";

struct XrayLine {
  float wavelength;
  std::string_view name;
};
constexpr std::array<XrayLine, 5> kXrayLines{{{0.7093f, "'Mo K\\a~1~'"},
                                              {1.54056f, "'Cu K\\a~1~'"},
                                              {1.78897f, "'Co K\\a~1~'"},
                                              {1.93604f, "'Fe K\\a~1~'"},
                                              {2.2897f, "'Cr K\\a~1~'"}}};
constexpr float kWavelengthTolerance = 0.00001f;

// A coordinate, U or occupancy: four decimals without an uncertainty, value(su) with one.
std::string ValueText(float value, float su) {
  if (!(std::fabs(su) > 0.0f)) return FormatReal(value, 4);
  return TrimmedBothEnds(ValueWithEsdText(value, su));
}

class CifOut {
 public:
  explicit CifOut(int unit) : unit_(unit) {}
  void Line(std::string_view text) { UnitWriteLine(unit_, TrimmedText(text)); }
  void Empty() { UnitWriteLine(unit_, ""); }
  void Formatted(std::string_view format, std::initializer_list<FormatValue> values) {
    WriteFormatted(unit_, format, values);
  }
  int unit() const { return unit_; }

 private:
  int unit_;
};

void WriteHeader(CifOut& out, std::string_view banner, std::optional<std::string_view> title) {
  out.Line(title ? "# " + TrimmedText(*title) : std::string(kSeparator));
  out.Line("data_global");
  out.Line(kSeparator);
  out.Empty();
  // A value with blanks must be quoted to stay one CIF value.
  const std::string method = TrimmedText(banner);
  out.Line("_audit_creation_method              " +
           (method.find(' ') == std::string::npos ? method : QuoteText(method)));
  out.Empty();
  for (std::string_view item : {"_chemical_name_systematic     ?", "_chemical_formula_moiety      ?",
                                "_chemical_formula_sum         ?", "_chemical_formula_weight      ?"}) {
    out.Line(item);
  }
}

void WriteAtomTypes(CifOut& out, std::span<const ElementRecord> elements, int radiation) {
  out.Empty();
  out.Line("loop_");
  out.Line("     _atom_type_symbol");
  out.Line("     _atom_type_description");
  out.Line("     _atom_type_scat_source");
  const std::string_view source = radiation == kRadiationElectron ? kElectronSource : kXraySource;
  for (const ElementRecord& e : elements) {
    out.Line("    " + QuoteText(e.Symbol) + "   " + QuoteText(e.ElementName) + "   " + QuoteText(source));
  }
}

void WriteCellWithoutEsd(CifOut& out, std::span<const float, 6> cell) {
  out.Formatted("(/,A,F15.5)", {std::string_view("_cell_length_a                   "), cell[0]});
  out.Formatted("(A,F15.5)", {std::string_view("_cell_length_b                   "), cell[1]});
  out.Formatted("(A,F15.5)", {std::string_view("_cell_length_c                   "), cell[2]});
  out.Formatted("(A,5X,F10.3)", {std::string_view("_cell_angle_alpha                "), cell[3]});
  out.Formatted("(A,5X,F10.3)", {std::string_view("_cell_angle_beta                 "), cell[4]});
  out.Formatted("(A,5X,F10.3)", {std::string_view("_cell_angle_gamma                "), cell[5]});
  out.Formatted("(A,5X,F10.3)", {std::string_view("_cell_volume                     "), CellVolume(cell)});
}

using CellEsd = std::optional<std::span<const float, 6>>;

void WriteCellWithEsd(CifOut& out, std::span<const float, 6> cell, std::span<const float, 6> esd) {
  constexpr std::array<std::string_view, 6> kNames{
      "_cell_length_a                   ", "_cell_length_b                   ", "_cell_length_c                   ",
      "_cell_angle_alpha                ", "_cell_angle_beta                 ", "_cell_angle_gamma                "};
  out.Empty();
  for (std::size_t k = 0; k < 6; ++k) out.Line(std::string(kNames[k]) + TrimmedBothEnds(ValueWithEsdText(cell[k], esd[k])));
  const float volume = CellVolume(cell);
  out.Line("_cell_volume                     " + TrimmedBothEnds(ValueWithEsdText(volume, VolumeEsd(volume, cell, esd))));
}

void WriteCellAndRadiation(CifOut& out, std::span<const float, 6> cell, CellEsd esd, int radiation,
                           std::optional<float> wavelength) {
  if (esd) {
    WriteCellWithEsd(out, cell, *esd);
  } else {
    WriteCellWithoutEsd(out, cell);
  }
  out.Line("_cell_measurement_temperature    ?");
  out.Empty();
  const std::string name = RadiationName(radiation, wavelength);
  if (radiation == kRadiationElectron) {
    out.Line("_cell_measurement_radiation      " + name);
    out.Empty();
  }
  out.Line("_diffrn_ambient_temperature     ?");
  if (wavelength && *wavelength > 0.0f) {
    out.Formatted("(A,F10.6)", {std::string_view("_diffrn_radiation_wavelength   "), *wavelength});
  } else {
    out.Line("_diffrn_radiation_wavelength    ?");
  }
  out.Line("_diffrn_radiation_type          " + name);
  out.Empty();
}

// Every atom site with "Uiso"; the whole label, so that the aniso and geometry loops name it.
void WriteAtomSites(CifOut& out, const AtomArray& atoms) {
  out.Empty();
  out.Line("loop_");
  for (std::string_view item : {"_atom_site_type_symbol", "_atom_site_label", "_atom_site_fract_x", "_atom_site_fract_y",
                                "_atom_site_fract_z", "_atom_site_U_iso_or_equiv", "_atom_site_occupancy",
                                "_atom_site_adp_type"}) {
    out.Line("    " + std::string(item));
  }
  for (const ATOM_TYPE& a : atoms) {
    std::string line = FitText(AtomElementSymbol(a), 9) + TrimmedText(a.label) + " ";
    if (line.size() < 19) line.resize(19, ' ');
    for (int k = 0; k < 3; ++k) line += ValueText(a.xyz[k], a.sxyz[k]) + " ";
    line += FormatReal(BtoU(a.biso), 4) + " ";
    line += FormatReal(a.occ, 4) + " ";
    line += "Uiso";
    out.Line(line);
  }
}

void WriteAniso(CifOut& out, std::span<const float, 6> cell, const AtomArray& atoms) {
  bool any = false;
  for (const ATOM_TYPE& a : atoms) any = any || a.aniso[0] > 0.0f;
  if (!any) return;
  out.Empty();
  out.Line("loop_");
  for (std::string_view item : {"_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22",
                                "_atom_site_aniso_U_33", "_atom_site_aniso_U_12", "_atom_site_aniso_U_13",
                                "_atom_site_aniso_U_23"}) {
    out.Line("      " + std::string(item));
  }
  const Matrix33 gstar = ReciprocalMetricTensor(cell);
  const std::array<float, 6> reciprocal = ReciprocalCell(cell);
  for (const ATOM_TYPE& a : atoms) {
    if (!(a.aniso[0] > 0.0f)) continue;
    const AnisoParameters u =
        BetaToUij(std::span<const float, 6>(a.aniso), gstar, std::span<const float, 3>(reciprocal.data(), 3));
    std::string line = TrimmedText(a.label);
    for (float v : u) line += " " + EditF(v, 10, 6);
    out.Line(line);
  }
}

bool HasCoordinateSigmas(const ATOM_TYPE& atom) {
  return atom.sxyz[0] > 0.0f || atom.sxyz[1] > 0.0f || atom.sxyz[2] > 0.0f;
}

// Mean positional variance of an atom (A^2) from its fractional uncertainties, isotropic.
float PositionalVariance(const ATOM_TYPE& atom, std::span<const float, 6> cell) {
  const float x = atom.sxyz[0] * cell[0];
  const float y = atom.sxyz[1] * cell[1];
  const float z = atom.sxyz[2] * cell[2];
  return (x * x + y * y + z * z) / 3.0f;
}

using Vec = std::array<float, 3>;
Vec Minus(const float* p, const float* q) { return {p[0] - q[0], p[1] - q[1], p[2] - q[2]}; }
Vec Cross(const Vec& u, const Vec& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}
float Dot(const Vec& u, const Vec& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

// Uncertainty (degrees) of the torsion angle 1-2-3-4 from isotropic positional variances s
// (A^2), by propagation through the gradient of the dihedral angle with respect to the four
// positions (Bekker, dihedral-angle derivatives): with b1 = r2 - r1, b2 = r3 - r2, b3 = r4 - r3,
// m = b1 x b2 and n = b2 x b3, |dt/dr1| = |b2| / |m|, |dt/dr4| = |b2| / |n|, and the gradients at
// atoms 2 and 3 are combinations of those two.
float TorsionEsd(const float* r1, const float* r2, const float* r3, const float* r4, const std::array<float, 4>& s) {
  const Vec b1 = Minus(r2, r1);
  const Vec b2 = Minus(r3, r2);
  const Vec b3 = Minus(r4, r3);
  const Vec m = Cross(b1, b2);
  const Vec n = Cross(b2, b3);
  const float mm = Dot(m, m);
  const float nn = Dot(n, n);
  const float bb = Dot(b2, b2);
  if (!(mm > 0.0f) || !(nn > 0.0f) || !(bb > 0.0f)) return 0.0f;
  const float len = std::sqrt(bb);
  Vec g1, g4, g2, g3;
  for (int k = 0; k < 3; ++k) {
    g1[k] = -len / mm * m[k];
    g4[k] = len / nn * n[k];
  }
  const float p = Dot(b1, b2) / bb;
  const float q = Dot(b3, b2) / bb;
  for (int k = 0; k < 3; ++k) {
    g2[k] = (p - 1.0f) * g1[k] - q * g4[k];
    g3[k] = (q - 1.0f) * g4[k] - p * g1[k];
  }
  const float variance = s[0] * Dot(g1, g1) + s[1] * Dot(g2, g2) + s[2] * Dot(g3, g3) + s[3] * Dot(g4, g4);
  return 57.295776f * std::sqrt(variance);
}

// Bond lengths, bond angles and torsion angles from the Cartesian positions (a along x).
void WriteGeometry(CifOut& out, std::span<const float, 6> cell, CellEsd esd, const AtomArray& atoms, BondList& bonds) {
  const Matrix33 orth = OrthMatrixAx(cell);
  const OrthDerivativeSet derivatives = esd ? OrthMatrixDerivatives(cell) : OrthDerivativeSet{};
  out.Empty();
  out.Line("loop_");
  for (std::string_view item : {"_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2",
                                "_geom_bond_site_symmetry_1", "_geom_bond_site_symmetry_2", "_geom_bond_distance"}) {
    out.Line("    " + std::string(item));
  }
  const int n = AtomCount(atoms);
  auto label = [&](int i) { return TrimmedText(atoms(i).label); };
  for (BOND_TYPE& b : bonds) {
    if (b.atom1 < 1 || b.atom1 > n || b.atom2 < 1 || b.atom2 > n) continue;
    const ATOM_TYPE& a1 = atoms(b.atom1);
    const ATOM_TYPE& a2 = atoms(b.atom2);
    std::string distance;
    if (esd && HasCoordinateSigmas(a1) && HasCoordinateSigmas(a2)) {
      DistanceWithEsd(*esd, orth, derivatives, std::span<const float, 3>(a1.xyz), std::span<const float, 3>(a2.xyz),
                      std::span<const float, 3>(a1.sxyz), std::span<const float, 3>(a2.sxyz), b.distance, b.sigma);
      distance = TrimmedBothEnds(ValueWithEsdText(b.distance, b.sigma));
    } else {
      b.distance = OrthDifference(std::span<const float, 3>(a1.xyz), std::span<const float, 3>(a2.xyz), orth);
      distance = FormatReal(b.distance);
    }
    out.Line(label(b.atom1) + " " + label(b.atom2) + " . . " + distance);
  }
  AtomArray cartesian;
  AssignAtomArray(cartesian, atoms);
  TransformAtomCoords(cartesian, orth);
  AngleList angles;
  BuildBondAngleList(bonds, cartesian, angles, std::nullopt, true);
  if (AngleCount(angles) == 0) return;
  out.Empty();
  out.Line("loop_");
  for (std::string_view item : {"_geom_angle_atom_site_label_1", "_geom_angle_atom_site_label_2",
                                "_geom_angle_atom_site_label_3", "_geom_angle_site_symmetry_1",
                                "_geom_angle_site_symmetry_2", "_geom_angle_site_symmetry_3", "_geom_angle"}) {
    out.Line(item);
  }
  auto with_sigmas = [&](std::initializer_list<int> list) {
    for (int i : list) {
      if (!HasCoordinateSigmas(atoms(i))) return false;
    }
    return esd.has_value();
  };
  for (const ANGLE_TYPE& g : angles) {
    std::string text = label(g.atom1) + " " + label(g.centre) + " " + label(g.atom3) + " . . . ";
    const int bond12 = FindBond(bonds, g.atom1, g.centre);
    const int bond23 = FindBond(bonds, g.centre, g.atom3);
    if (with_sigmas({g.atom1, g.centre, g.atom3}) && bond12 > 0 && bond23 > 0) {
      // sigma(angle) = sqrt(s1/d12^2 + s3/d23^2 + s2 d13^2/(d12^2 d23^2)), atom 2 the apex.
      const float d12 = bonds(bond12).distance;
      const float d23 = bonds(bond23).distance;
      const float d13 = CartDistance(std::span<const float, 3>(cartesian(g.atom1).xyz),
                                     std::span<const float, 3>(cartesian(g.atom3).xyz));
      const float s1 = PositionalVariance(atoms(g.atom1), cell);
      const float s2 = PositionalVariance(atoms(g.centre), cell);
      const float s3 = PositionalVariance(atoms(g.atom3), cell);
      const float sigma = 57.295776f * std::sqrt(s1 / (d12 * d12) + s3 / (d23 * d23) +
                                                 s2 * d13 * d13 / (d12 * d12 * d23 * d23));
      text += TrimmedBothEnds(ValueWithEsdText(g.angle, sigma));
    } else {
      text += EditF(g.angle, 6, 1);
    }
    out.Line(text);
  }
  TorsionList torsions;
  BuildTorsionList(bonds, cartesian, torsions, true);
  if (TorsionCount(torsions) == 0) return;
  out.Empty();
  out.Line("loop_");
  for (int k = 1; k <= 4; ++k) out.Line("   _geom_torsion_atom_site_label_" + std::to_string(k));
  for (int k = 1; k <= 4; ++k) out.Line("   _geom_torsion_site_symmetry_" + std::to_string(k));
  out.Line("   _geom_torsion");
  for (const TORSION_TYPE& t : torsions) {
    std::string text = label(t.atom1) + " " + label(t.atom2) + " " + label(t.atom3) + " " + label(t.atom4) + " . . . . ";
    if (with_sigmas({t.atom1, t.atom2, t.atom3, t.atom4})) {
      const std::array<float, 4> s{PositionalVariance(atoms(t.atom1), cell), PositionalVariance(atoms(t.atom2), cell),
                                   PositionalVariance(atoms(t.atom3), cell), PositionalVariance(atoms(t.atom4), cell)};
      const float sigma = TorsionEsd(cartesian(t.atom1).xyz, cartesian(t.atom2).xyz, cartesian(t.atom3).xyz,
                                     cartesian(t.atom4).xyz, s);
      text += TrimmedBothEnds(ValueWithEsdText(t.angle, sigma));
    } else {
      text += EditF(t.angle, 6, 1);
    }
    out.Line(text);
  }
}

}  // namespace

std::string RadiationName(int type, std::optional<float> wavelength) {
  if (type == kRadiationNeutron) return "neutron";
  if (type == kRadiationElectron) return "electron";
  if (type != kRadiationXray || !wavelength) return "?";
  for (const XrayLine& line : kXrayLines) {
    if (std::fabs(*wavelength - line.wavelength) < kWavelengthTolerance) return std::string(line.name);
  }
  return "?";
}

void WriteCIFFile(std::optional<std::string_view> file_name, std::optional<int> unit, std::span<const float, 6> cell,
                  const AtomArray& atoms, std::string_view banner, const SPACEG_TYPE& group,
                  std::span<const ElementRecord> elements, std::optional<std::string_view> title, int radiation,
                  std::optional<float> wavelength, BondList* bonds, ERROR_TYPE& status, CellEsd cell_esd) {
  ClearErrorStatus(status);
  int target = unit.value_or(6);
  if (file_name) {
    target = UnitNewNumber();
    UnitOpenSpec how;
    how.status = "replace";
    how.action = "write";
    if (UnitOpen(target, *file_name, how) != iostat::kOk) {
      SetErrorStatus(status, "Cannot open: " + TrimmedText(*file_name));
      return;
    }
  }
  CifOut out(target);
  WriteHeader(out, banner, title);
  WriteAtomTypes(out, elements, radiation);
  WriteCellAndRadiation(out, cell, cell_esd, radiation, wavelength);
  WriteCifSymmetry(group, target);
  WriteAtomSites(out, atoms);
  WriteAniso(out, cell, atoms);
  if (bonds != nullptr && BondCount(*bonds) > 0) WriteGeometry(out, cell, cell_esd, atoms, *bonds);
  if (file_name) UnitClose(target);
}

}  // namespace ket
