// Test-only probe: prints what the symmetry-library look-up returns for a symbol or a number, or
// the built-in table of space-group settings, as plain lines for comparison with independent
// references.
//
//   ket_probe SYMBOL            look-up by symbol ("P 21/c", "-P 2ybc", "Fd3m")
//   ket_probe NUMBER [SETTING]  look-up by number and setting ordinal (default 1)
//   ket_probe --table           the 530 settings: number, code, extended, spaced and Hall symbol
//   ket_probe --setup SYMBOL [a b c alpha beta gamma]
//                               the current-group set-up from a Hermann-Mauguin symbol (lower case,
//                               blanks between lattice letter and groups) and the metric of the cell
//   ket_probe --model FIXTURE   a published-model fixture (a name under tests/data/published_models
//                               or a path) taken through the import order: the crystal data, the
//                               atoms (label, species code, x y z, site factor, occupancy, B) and the
//                               bonds found (labels, distance)
//   ket_probe --cif FILE        every data block of a CIF as the structure reader gives it: name,
//                               status, cell, space group, then per atom label, element symbol,
//                               x y z, their uncertainties, occupancy and B
//   ket_probe --import FILE     a structure file through the import door: cell, space group, then
//                               per atom label, element, species code, x y z, site factor,
//                               occupancy and B, and per bond the two labels and the distance
//   ket_probe --export IN OUT   IN imported, written to OUT through the export door (the type by
//                               OUT's extension), and OUT imported again and printed as above
//
// The library is the SYMINFO environment variable when set, else the build tree's copy.
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>

#include "core/base/io/io_units.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/element_table.hpp"
#include "core/files/cif_reader.hpp"
#include "core/files/structure_export.hpp"
#include "core/files/structure_import.hpp"
#include "core/model/bond_table.hpp"
#include "core/crystal/fractions.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/space_group_print.hpp"
#include "core/crystal/space_group_settings.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/model/published_model_import.hpp"

namespace {

std::string Fraction(float x) { return ket::TrimmedText(ket::FractionText(ket::RealToFraction(x))); }

void PrintTable() {
  for (const auto& row : ket::SpaceGroupSettingsTable()) {
    std::cout << row.number << '\t' << row.settingCode << '\t' << row.extendedSymbol << '\t' << row.hmSymbol << '\t'
              << row.hallSymbol << '\n';
  }
}

// "key value", or the key alone when the value is blank.
void Line(std::string_view key, std::string_view value) {
  std::cout << key;
  if (ket::TextLengthTrimmed(value) > 0) std::cout << ' ' << ket::TrimmedText(value);
  std::cout << '\n';
}

void PrintGroup(const ket::SPACEG_TYPE& g) {
  Line("defined", g.defined ? "yes" : "no");
  Line("number", std::to_string(g.number));
  Line("hm", g.hmSymbol);
  Line("alt1", g.altSymbol1);
  Line("alt2", g.altSymbol2);
  Line("hall", g.hallSymbol);
  Line("setting", g.settingCode);
  Line("schoenflies", g.schoenflies);
  Line("patterson", g.pattersonSymbol);
  Line("lattice", g.latticeLetter);
  Line("laue", ket::LaueClassNameOrUnknown(g));
  Line("pointgroup", ket::PointGroupNameOrUnknown(g));
  Line("centro", std::to_string(g.centroCode));
  Line("system", std::to_string(g.crystalSystem));
  Line("polar", std::string(g.polarX ? "x" : "-") + (g.polarY ? "y" : "-") + (g.polarZ ? "z" : "-"));
  Line("operators", std::to_string(g.numOperators) + " primitive " + std::to_string(g.numPrimitive));
  for (int k = 1; k <= g.numOperators; ++k) std::cout << "op " << g.operatorTexts(k) << '\n';
  std::cout << "centring " << g.numCentring << '\n';
  for (int c = 1; c <= g.numCentring; ++c) {
    std::cout << "cen " << Fraction(g.centringVectors(c, 1)) << ' ' << Fraction(g.centringVectors(c, 2)) << ' '
              << Fraction(g.centringVectors(c, 3)) << '\n';
  }
  std::cout << "origins " << g.numOrigins << '\n';
  for (int k = 1; k <= g.numOrigins; ++k) {
    std::cout << "origin " << Fraction(g.origins(k, 1)) << ' ' << Fraction(g.origins(k, 2)) << ' '
              << Fraction(g.origins(k, 3)) << '\n';
  }
  Line("asu", g.asuText);
  Line("cheshire", g.cheshireText);
}

template <class Matrix>
void PrintMatrix(std::string_view key, const Matrix& m) {
  for (int i = 1; i <= 3; ++i) std::cout << key << ' ' << m(i, 1) << ' ' << m(i, 2) << ' ' << m(i, 3) << '\n';
}

// The set-up of the current space group and the metric of the given cell.
int PrintSetup(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: ket_probe --setup SYMBOL [a b c alpha beta gamma]\n";
    return 2;
  }
  ket::SpgFilePath = KET_FILES_DIR "/Ket.spg";
  ket::CellRecord cell;
  const float defaults[6] = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
  for (int i = 1; i <= 6; ++i) cell(i) = argc > 2 + i ? std::strtof(argv[2 + i], nullptr) : defaults[i - 1];
  ket::SetCellFromRecord(cell);
  ket::SymmetryData.SpaceGroupSymbol = argv[2];
  int status = 0;
  ket::SetupSpaceGroup(status);
  if (status != 0) {
    std::cout << "status " << status << '\n';
    return 1;
  }
  const ket::SYMMETRY_DATA_TYPE& s = ket::SymmetryData;
  std::cout << "number " << s.SpaceGroupNumber << "\nlattice " << ket::LatticeLetters[s.LatticeType - 1]
            << "\ncentrosymmetric " << s.Centrosymmetric << "\nbasic " << s.OperatorCount << "\nfull "
            << s.FullOperatorCount << "\nlatticepoints " << s.LatticePointCount << '\n';
  for (int k = 1; k <= s.OperatorTextCount; ++k) std::cout << "op " << ket::TrimmedText(s.OperatorText(k)) << '\n';
  std::cout << "origins " << s.OriginTranslationCount << '\n';
  const ket::CELL_METRIC_TYPE& m = ket::CellMetric;
  std::cout << "volume " << m.Volume << "\nreciprocal " << m.ReciprocalEdges(1) << ' ' << m.ReciprocalEdges(2) << ' '
            << m.ReciprocalEdges(3) << '\n';
  PrintMatrix("G", m.DirectMetric);
  PrintMatrix("Gstar", m.ReciprocalMetric);
  PrintMatrix("orth", m.OrthogonalisationCz);
  return 0;
}

// The crystal data, atoms and bonds of a published model after its import.
int PrintModel(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: ket_probe --model FIXTURE\n";
    return 2;
  }
  const std::string fixture = argv[2];
  const bool path = fixture.find('/') != std::string::npos || fixture.ends_with(".txt");
  const ket::test::PublishedModel model =
      path ? ket::test::ReadPublishedModelFile(fixture) : ket::test::ReadPublishedModel(fixture);
  if (model.atoms.size() == 0) {
    std::cerr << "no atoms in " << fixture << '\n';
    return 1;
  }
  ket::test::PrepareImport();
  const ket::test::ImportedModel imported = ket::test::ImportPublishedModel(model);
  const ket::SYMMETRY_DATA_TYPE& s = ket::SymmetryData;
  std::cout << std::fixed << std::setprecision(4) << "cell";
  for (int i = 1; i <= 6; ++i) std::cout << ' ' << ket::CurrentCell(i);
  std::cout << "\nspacegroup " << s.SpaceGroupNumber << ' ' << ket::TrimmedText(ket::SpaceGroupSymbol)
            << "\noperators " << s.FullOperatorCount << "\ncentring " << s.LatticePointCount << "\ncentrosymmetric "
            << s.Centrosymmetric << '\n';
  std::cout << std::setprecision(5);
  for (const ket::ATOM_TYPE& a : imported.atoms) {
    std::cout << "atom " << ket::TrimmedText(a.label) << ' ' << a.spcode << ' ' << a.xyz[0] << ' ' << a.xyz[1] << ' '
              << a.xyz[2] << ' ' << a.sitefac << ' ' << a.occ << ' ' << a.biso << '\n';
  }
  for (const ket::BOND_TYPE& b : imported.bonds) {
    std::cout << "bond " << ket::TrimmedText(imported.atoms(b.atom1).label) << ' '
              << ket::TrimmedText(imported.atoms(b.atom2).label) << ' ' << std::setprecision(4) << b.distance << '\n';
  }
  return 0;
}

// The records of every data block of a CIF.
int PrintCIF(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: ket_probe --cif FILE\n";
    return 2;
  }
  ket::ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  const char* env = std::getenv("SYMINFO");
  if (env == nullptr || *env == '\0') ket::SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib");
  const int unit = ket::UnitNewNumber();
  ket::UnitOpenSpec how;
  how.status = "old";
  how.action = "read";
  how.regular_file = true;
  std::string message;
  if (ket::UnitOpen(unit, argv[2], how, &message) != ket::iostat::kOk) {
    std::cerr << message << '\n';
    return 1;
  }
  ket::CrystalPhaseVector phases;
  ket::ErrorStatusVector statuses;
  int blocks = 0;
  ket::ReadCIFStructures(unit, phases, blocks, false, ket::CellParameters{10, 10, 10, 90, 90, 90}, statuses);
  ket::UnitClose(unit);
  for (int k = 1; k <= blocks; ++k) {
    const ket::CRYSTAL_PHASE_TYPE& p = phases(k);
    const ket::ERROR_TYPE& e = statuses(k);
    std::cout << "block " << ket::TrimmedText(p.name) << "\nstatus " << (e.error ? "error" : e.warning ? "warning" : "ok")
              << ' ' << e.code << ' ' << e.message << '\n' << std::fixed << std::setprecision(5) << "cell";
    for (float v : p.cell.params) std::cout << ' ' << v;
    std::cout << "\nspacegroup " << p.spacegroup.number << ' ' << ket::TrimmedText(p.spacegroup.hmSymbol)
              << "\noperators " << p.spacegroup.numOperators << '\n';
    for (const ket::ATOM_TYPE& a : p.atoms) {
      std::cout << "atom " << ket::TrimmedText(a.label) << ' ' << ket::ElementSymbolByIndex(a.elem);
      for (float v : a.xyz) std::cout << ' ' << v;
      for (float v : a.sxyz) std::cout << ' ' << v;
      std::cout << ' ' << a.occ << ' ' << a.biso << '\n';
    }
  }
  return 0;
}

// The crystal data and the model that the import door made of a file; false when it refused it.
bool PrintImported(const std::string& file) {
  ket::AtomArray atoms;
  ket::BondList bonds;
  int status = 0;
  ket::ImportStructureFile(file, 0, atoms, bonds, false, status);
  if (status != 0) return false;
  std::cout << std::fixed << std::setprecision(5) << "cell";
  for (int i = 1; i <= 6; ++i) std::cout << ' ' << ket::CurrentCell(i);
  std::cout << "\nspacegroup " << ket::SymmetryData.SpaceGroupNumber << ' ' << ket::TrimmedText(ket::SpaceGroupSymbol)
            << "\noperators " << ket::SymmetryData.FullOperatorCount << '\n';
  for (const ket::ATOM_TYPE& a : atoms) {
    std::cout << "atom " << ket::TrimmedText(a.label) << ' ' << ket::ElementSymbolByIndex(a.elem) << ' ' << a.spcode;
    for (float v : a.xyz) std::cout << ' ' << v;
    std::cout << ' ' << a.sitefac << ' ' << a.occ << ' ' << a.biso << '\n';
  }
  for (const ket::BOND_TYPE& b : bonds) {
    std::cout << "bond " << ket::TrimmedText(atoms(b.atom1).label) << ' ' << ket::TrimmedText(atoms(b.atom2).label)
              << ' ' << b.distance << '\n';
  }
  return true;
}

// --import FILE, or --export IN OUT: the second prints OUT as the import reads it back.
int PrintThroughDoors(int argc, char** argv) {
  const bool exporting = std::string_view(argv[1]) == "--export";
  if (argc < (exporting ? 4 : 3)) {
    std::cerr << "usage: ket_probe --import FILE | --export IN OUT\n";
    return 2;
  }
  ket::ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  ket::FillBondLengthTable();
  const char* env = std::getenv("SYMINFO");
  if (env == nullptr || *env == '\0') ket::SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib");
  if (!exporting) return PrintImported(argv[2]) ? 0 : 1;
  ket::AtomArray atoms;
  ket::BondList bonds;
  int status = 0;
  ket::ImportStructureFile(argv[2], 0, atoms, bonds, false, status);
  if (status != 0) return 1;
  ket::ExportStructureFile(argv[3], atoms, &bonds);
  ket::ResetCrystalData();
  return PrintImported(argv[3]) ? 0 : 1;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: ket_probe SYMBOL | NUMBER [SETTING] | --table | --setup SYMBOL [cell] | --model FIXTURE | --cif FILE | --import FILE | --export IN OUT\n";
    return 2;
  }
  const std::string_view arg = argv[1];
  if (arg == "--table") {
    PrintTable();
    return 0;
  }
  if (arg == "--setup") return PrintSetup(argc, argv);
  if (arg == "--model") return PrintModel(argc, argv);
  if (arg == "--cif") return PrintCIF(argc, argv);
  if (arg == "--import" || arg == "--export") return PrintThroughDoors(argc, argv);
  const char* env = std::getenv("SYMINFO");
  if (env == nullptr || *env == '\0') ket::SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib");
  if (AllDigits(arg)) {
    const int setting = argc > 2 ? std::atoi(argv[2]) : 1;
    PrintGroup(ket::GetSpaceGroup(std::nullopt, std::atoi(argv[1]), setting));
  } else {
    PrintGroup(ket::GetSpaceGroup(arg));
  }
  return 0;
}
