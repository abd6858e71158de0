#include "core/crystal/space_group_print.hpp"

#include <array>
#include <string>

#include "core/crystal/alternate_origins.hpp"
#include "core/crystal/cell_constraints.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/crystal/fractions.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"

namespace ket {

const std::string_view CentrosymmetryTable[3] = {"Acentric", "Centric (-1 at origin)", "Centric (-1 not at origin)"};

const FixedArray<std::string_view, 13> LaueClassTable{"-1", "2/m", "mmm", "4/m", "4/mmm", "-3m", "-3",
                                                      "-3m1", "-31m", "6/m", "6/mmm", "m-3", "m-3m"};

const FixedArray<std::string_view, 40> PointGroupTable{
    "1",   "-1",  "2",    "m",    "2/m",   "222", "mm2", "mmm", "4",    "-4",    "4/m", "422", "4mm", "-42m",
    "-4m2", "4/mmm", "3", "-3",   "321",   "312", "32",  "3m1", "31m",  "3m",    "-3m1", "-31m", "-3m", "6",
    "-6",  "6/m", "622",  "6mm",  "-6m2",  "-62m", "6/mmm", "23", "m-3", "432",  "-43m", "m-3m"};

namespace {

template <long N>
int FindInTable(const FixedArray<std::string_view, N>& table, std::string_view text) {
  for (int i = 1; i <= N; ++i) {
    if (EqualNoCase(table(i), text)) return i;
  }
  return 0;
}

std::string CentringLine(const SPACEG_TYPE& g) {
  std::string line = " List of centering operators: ";
  for (int k = 1; k <= g.numCentring && k <= kMaxCentringVectors; ++k) {
    const std::array<float, 3> v{g.centringVectors(k, 1), g.centringVectors(k, 2), g.centringVectors(k, 3)};
    const auto f = RealsToFractions(v);
    line += " (" + TrimmedText(FractionText(f[0])) + "," + TrimmedText(FractionText(f[1])) + "," +
            TrimmedText(FractionText(f[2])) + ")+";
  }
  return line;
}

}  // namespace

std::string LaueClassNameOrUnknown(const SPACEG_TYPE& g) {
  return FitText(g.laueIndex >= 1 && g.laueIndex <= 13 ? LaueClassTable(g.laueIndex) : "Unknown", 7);
}

std::string PointGroupNameOrUnknown(const SPACEG_TYPE& g) {
  return FitText(g.pointGroupIndex >= 1 && g.pointGroupIndex <= 40 ? PointGroupTable(g.pointGroupIndex) : "Unknown", 7);
}

int FindLaueClassIndex(std::string_view text) { return FindInTable(LaueClassTable, text); }
int FindPointGroupIndex(std::string_view text) { return FindInTable(PointGroupTable, text); }

void PrintSymmetryOperators(const SPACEG_TYPE& g, int mode, int unit) {
  int n = 0;
  std::string header = " List of all symmetry operators: ";
  if (mode == 1) {
    n = g.numPrimitive;
    if (g.numCentring > 1) header = " List of symmetry operators without centring translation: ";
  } else if (mode == 2) {
    n = g.numOperators;
  } else {
    return;
  }
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, header);
  UnitWriteLine(unit, "");
  // Three entries of 35 characters to a line.
  std::string line;
  for (int k = 1; k <= n && k <= kMaxSpaceGroupOperators; ++k) {
    line += EditI(k, 3) + ") " + FitText(g.operatorTexts(k), 30);
    if (k % 3 == 0 || k == n) {
      UnitWriteLine(unit, line);
      line.clear();
    }
  }
}

void PrintSpaceGroup(const SPACEG_TYPE& g, int unit, bool brief) {
  const int system = g.crystalSystem >= 1 && g.crystalSystem <= 7 ? g.crystalSystem : 0;
  const std::string systemName = system > 0 ? std::string(CrystalSystemTable(system)) : std::string(12, ' ');
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, " Space Group Number:     " + EditI(g.number, 0));
  if (TextLengthTrimmed(g.settingCode) > 0)
    UnitWriteLine(unit, " Table Setting Choice:   " + FitText(g.settingCode, 8));
  UnitWriteLine(unit, " Crystal System:         " + systemName);
  UnitWriteLine(unit, " Hall Symbol:            " + TrimmedText(g.hallSymbol));
  UnitWriteLine(unit, " Hermann-Mauguin Symbol: " + TrimmedText(g.hmSymbol));
  if (brief) return;
  const bool alt1 = TextLengthTrimmed(g.altSymbol1) > 0;
  const bool alt2 = TextLengthTrimmed(g.altSymbol2) > 0;
  if (alt1 && alt2) {
    UnitWriteLine(unit, " Alternative symbols:    " + TrimmedText(g.altSymbol1) + ", " + TrimmedText(g.altSymbol2));
  } else if (alt1 || alt2) {
    UnitWriteLine(unit, " Alternative symbol:     " + TrimmedText(g.altSymbol1));
  }
  UnitWriteLine(unit, " Laue Group Symbol:      " + LaueClassNameOrUnknown(g));
  UnitWriteLine(unit, " Point Group Symbol:     " + PointGroupNameOrUnknown(g));
  UnitWriteLine(unit, " Schoenflies Notation:   " + FitText(g.schoenflies, 6));
  UnitWriteLine(unit, " Patterson Space Group:  " + FitText(g.pattersonSymbol, 8));
  UnitWriteLine(unit, "");
  const int centro = g.centroCode >= 0 && g.centroCode <= 2 ? g.centroCode : 0;
  UnitWriteLine(unit, " Centrosymmetry:         " + FitText(CentrosymmetryTable[centro], 26));
  UnitWriteLine(unit, " Asymmetric Unit:        " + TrimmedText(g.asuText));
  UnitWriteLine(unit, " Cheshire Cell:          " + TrimmedText(g.cheshireText));
  UnitWriteLine(unit, " Bravais Lattice:        " + FitText(g.latticeLetter, 1));
  UnitWriteLine(unit,
                " Lattice Symbol:         " + LowerCaseCopy(systemName.substr(0, 1)) + FitText(g.latticeLetter, 1));
  UnitWriteLine(unit, " Multiplicity:           " + EditI(g.numOperators, 0));
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, CentringLine(g));
  PrintSymmetryOperators(g, 1, unit);
  UnitWriteLine(unit, "");
  if (g.numCentring > 1) {
    PrintSymmetryOperators(g, 2, unit);
    UnitWriteLine(unit, "");
  }
  PrintOrigins(g, unit);
  UnitWriteLine(unit, "");
  WriteLattSymmCards(g, unit);
  UnitWriteLine(unit, "");
  WriteCifSymmetry(g, unit);
}

}  // namespace ket
