#include "core/crystal/space_group_report.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/crystal/permissible_origins.hpp"
#include "core/crystal/space_group_database.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

constexpr std::array<std::string_view, 7> kFamilyNames{"Triclinic   ", "Monoclinic  ", "Orthorhombic", "Tetragonal  ",
                                                       "Hexagonal   ", "Cubic       ", "Trigonal    "};

constexpr int kReportLineLength = 78;

// Row code R(i,1) + 3 R(i,2) + 4 R(i,3), from -4 to 4.
std::string_view RotationText(int code) {
  static constexpr std::array<std::string_view, 9> kTexts{"  -z", "  -y", " x-y", "  -x", "    ",
                                                          "   x", " y-x", "   y", "   z"};
  if (code < -4 || code > 4) return "    ";
  return kTexts[static_cast<std::size_t>(code + 4)];
}

// Translation in 1/24 of the edge.
std::string_view TranslationText(int code) {
  switch (code) {
    case 3: return "+1/8";
    case 4: return "+1/6";
    case 6: return "+1/4";
    case 8: return "+1/3";
    case 9: return "+3/8";
    case 12: return "+1/2";
    case 16: return "+2/3";
    case 18: return "+3/4";
    case 20: return "+5/6";
    default: return "    ";
  }
}

// Translation code of a component. The inverted operators hold -T: their component is printed
// reduced into [0, 1), the translation that the operator has in the cell.
int TranslationCode(float t) {
  const float w = t - std::floor(t);
  if (w <= 0.01f || w >= 0.99f) return 0;
  return static_cast<int>(std::lround(24.0f * w));
}

std::string OperatorText(int k) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  std::string text = " " + EditI(k, 3) + ") ";
  for (int i = 1; i <= 3; ++i) {
    const int code = sym.Rotation(k, i, 1) + 3 * sym.Rotation(k, i, 2) + 4 * sym.Rotation(k, i, 3);
    text += RotationText(code);
    text += TranslationText(TranslationCode(sym.Translation(k, i)));
    text += i < 3 ? "," : "    ";
  }
  return text;
}

std::string_view OriginComponentText(float v, int axis, bool rhombohedral) {
  static constexpr std::array<std::string_view, 3> kAxes{" x ", " y ", " z "};
  if (v < 0.1f) return " 0 ";
  if (v < 0.2f) return "1/6";
  if (v < 0.3f) return "1/4";
  if (v < 0.4f) return "1/3";
  if (v < 0.6f) return "1/2";
  if (v < 0.7f) return "2/3";
  if (v < 0.8f) return "3/4";
  if (v < 0.9f) return "5/6";
  if (v >= 1.0f) return rhombohedral ? " x " : kAxes[static_cast<std::size_t>(axis - 1)];
  return "   ";
}

std::string LatticeLine(char letter, bool rhombohedral) {
  std::string line = " ";
  line += letter;
  switch (letter) {
    case 'P': line += "-lattice: (0,0,0)        "; break;
    case 'A': line += "-lattice: (0,0,0) + (0,1/2,1/2) "; break;
    case 'B': line += "-lattice: (0,0,0) + (1/2,0,1/2) "; break;
    case 'C': line += "-lattice: (0,0,0) + (1/2,1/2,0) "; break;
    case 'I': line += "-lattice: (0,0,0) + (1/2,1/2,1/2) "; break;
    case 'F': line += "-lattice: (0,0,0) + (0,1/2,1/2) + (1/2,0,1/2) + (1/2,1/2,0) "; break;
    case 'R':
      line += rhombohedral ? "-lattice: (0,0,0)        " : "-lattice: (0,0,0) + (2/3,1/3,1/3) + (1/3,2/3,2/3) ";
      break;
    default: break;
  }
  return FitText(line, kReportLineLength);
}

void WriteOrigins(int unit) {
  const ALLOWED_ORIGINS_TYPE& o = AllowedOrigins;
  const bool rhombohedral = SymmetryData.RhombohedralAxes == 1;
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, " Allowed origin translations:");
  const int count = std::min(o.AllowedOriginCount, kMaxAllowedOrigins);
  std::string line;
  for (int k = 1; k <= count; ++k) {
    if (line.empty()) line = std::string(8, ' ');
    line += "(";
    line += OriginComponentText(o.AllowedOriginX(k), 1, rhombohedral);
    line += ",";
    line += OriginComponentText(o.AllowedOriginY(k), 2, rhombohedral);
    line += ",";
    line += OriginComponentText(o.AllowedOriginZ(k), 3, rhombohedral);
    line += ")  ";
    if (k % 4 == 0 || k == count) {
      UnitWriteLine(unit, line);
      line.clear();
    }
  }
  if (count % 4 == 0) UnitWriteLine(unit, "");
}

void WriteBoxLimits(int unit, const MAP_BOX_TYPE& box, std::string_view title) {
  static constexpr std::array<std::string_view, 3> kAxes{"x", "y", "z"};
  UnitWriteLine(unit, "");
  for (int axis = 1; axis <= 3; ++axis) {
    const std::string head = axis == 1 ? std::string(title) : std::string(20, ' ');
    UnitWriteLine(unit, head + EditF(box.LimitFractions(axis), 6, 3) + " <   " + std::string(kAxes[static_cast<std::size_t>(axis - 1)]) +
                            "   < " + EditF(box.LimitFractions(axis + 3), 6, 3));
  }
  for (int axis = 1; axis <= 3; ++axis) {
    const std::string_view letter = kAxes[static_cast<std::size_t>(axis - 1)];
    for (int bound = 1; bound <= 2; ++bound) {
      const int count = std::min(box.ConditionCount(axis, bound), kMaxBoxConditions);
      if (count <= 0) continue;
      const std::string which = bound == 1 ? "min)" : "max)";
      UnitWriteLine(unit, EditI(count, 3) + " condition on " + std::string(letter) + "(" + which);
      for (int c = 1; c <= count; ++c) {
        auto term = [&](int t) { return EditF(box.ConditionTerms(axis, bound, c, t), 5, 2); };
        UnitWriteLine(unit, " " + std::string(letter) + "(" + which + " " + (bound == 1 ? ">" : "<") + " [ (" + term(1) +
                                " * x )" + " + (" + term(2) + " * y )" + " + (" + term(3) + " * z )" + " +" + term(4) +
                                " ] /" + term(5));
      }
    }
  }
}

}  // namespace

void PrintSpaceGroupReport(int unit) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  const bool rhombohedral = sym.RhombohedralAxes == 1;

  std::string family(sym.TrigonalFlag != 0 ? kFamilyNames[6]
                     : sym.FamilyCode >= 1 && sym.FamilyCode <= 7
                         ? kFamilyNames[static_cast<std::size_t>(sym.FamilyCode - 1)]
                         : std::string_view(" "));
  family = TrimmedText(family);
  if (rhombohedral) family += " - Rhombohedral axes";
  if (family.empty()) family = " ";
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, " Crystal family" + std::string(29, ' ') + ":  " + family);

  std::string symbol = FitText(sym.SpaceGroupSymbol, kSpaceGroupSymbolLength);
  UpperCaseChar(symbol[0]);
  UnitWriteLine(unit, "");
  if (sym.Centrosymmetric == 1) {
    UnitWriteLine(unit, " Space group (centrosymmetric)" + std::string(14, ' ') + ":  " + symbol);
  } else {
    UnitWriteLine(unit, " Space group (noncentrosymmetric)" + std::string(11, ' ') + ":  " + symbol);
  }

  UnitWriteLine(unit, "");
  UnitWriteLine(unit, " Symmetry-operations");
  UnitWriteLine(unit, "");
  const int printed = std::min(sym.Centrosymmetric == 1 ? 2 * sym.OperatorCount : sym.OperatorCount, 48);
  for (int k = 1; k <= printed; k += 2) {
    std::string line = OperatorText(k);
    if (k + 1 <= printed) line += OperatorText(k + 1);
    UnitWriteLine(unit, FitText(line, kReportLineLength));
  }

  UnitWriteLine(unit, "");
  UnitWriteLine(unit, "");
  const std::string semi = FitText(sym.SeminvariantText, 16);
  UnitWriteLine(unit, " Seminvariant condition : " + semi.substr(0, 6) + "    " + semi.substr(6, 10));
  UnitWriteLine(unit, " ");
  if (sym.SpaceGroupNumber >= 1) {
    UnitWriteLine(unit, " Space Group Number =" + EditI(sym.SpaceGroupNumber, 4));
  } else {
    UnitWriteLine(unit, " Space Group Symbol not found in Ket Data Base");
  }
  UnitWriteLine(unit, std::string(kReportLineLength, ' '));
  UnitWriteLine(unit, LatticeLine(symbol[0], rhombohedral));

  if (AllowedOrigins.AllowedOriginsComputed == 0) {
    UnitWriteLine(unit, "");
    UnitWriteLine(unit, " WARNING: the program has been unable to compute the");
    UnitWriteLine(unit, "          correct origin translations.");
    UnitWriteLine(unit, "          Standard translations assumed.");
  }
  WriteOrigins(unit);

  if (!rhombohedral && sym.SpaceGroupNumber >= 1) {
    WriteBoxLimits(unit, AsymUnitBox, " Fourier limits   : ");
    WriteBoxLimits(unit, PattersonUnitBox, " Patterson limits : ");
  }
}

void NormaliseImportedSymbol(std::string& symbol) {
  std::string text = LowerCaseCopy(FitText(symbol, kSpaceGroupSymbolLength));
  if (text.substr(4, 2) == "-3") text = text.substr(0, 4) + "3" + text.substr(6) + " ";
  symbol = text;
}

void WarnFloatingOrigin() {
  const int code = SymmetryData.PolarCode;
  if (code == 0) return;
  std::string axes = "   ";
  if (code / 100 % 10 == 1) axes[0] = 'x';
  if (code / 10 % 10 == 1) axes[1] = 'y';
  if (code % 10 == 1) axes[2] = 'z';
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, " *** warning *** freely floating origin along " + axes);
  UnitWriteLine(OutputUnit, "");
}

}  // namespace ket
