#include "core/files/mol_files.hpp"

#include <array>
#include <ctime>
#include <string>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/files/structure_file_output.hpp"
#include "core/files/structure_file_units.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/bonds/bond_orders.hpp"
#include "core/model/geometry.hpp"

namespace ket {

namespace {

constexpr std::string_view kMolfileSuffix = " of MDL MolFile";
constexpr std::string_view kMol2Suffix = " of mol2 file";
constexpr std::string_view kNotMol2 = "It does not seem mol2 file";
// Numbers GETNUM keeps of one line.
constexpr int kLineNumbers = 50;

// Stored order of an MDL bond type: aromatic and "double or aromatic" count as double, the
// query types that allow a single bond as single.
int OrderOfMolfileBondType(int type) {
  switch (type) {
    case 2:
    case 4:
    case 7:
      return 2;
    case 3:
      return 3;
    default:
      return 1;
  }
}

// The molfile label: the first word that begins at the line's first ASCII letter.
bool LabelFromFirstLetter(const std::string& line, std::string& label) {
  const std::size_t start = line.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  if (start == std::string::npos) return false;
  const std::size_t end = line.find(' ', start);
  label = FitText(line.substr(start, end == std::string::npos ? std::string::npos : end - start), kAtomLabelLength);
  return true;
}

void SetElementIndices(AtomArray& atoms) {
  for (ATOM_TYPE& atom : atoms) atom.spcode = ElementIndexBySymbol(atom.label);
}

// A bond between atoms i and j of the list: their distance as read, the readers' sigma.
BOND_TYPE FileBond(const AtomArray& atoms, int i, int j) {
  BOND_TYPE bond;
  bond.atom1 = i;
  bond.atom2 = j;
  bond.distance = CartDistance(atoms(i).xyz, atoms(j).xyz);
  bond.sigma = kFileBondSigma;
  return bond;
}

// Month, day, two-digit year, hour and minute of the local time: the date field of line 2.
std::string MolfileDateStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return EditI(local.tm_mon + 1, 2, 2) + EditI(local.tm_mday, 2, 2) + EditI(local.tm_year % 100, 2, 2) +
         EditI(local.tm_hour, 2, 2) + EditI(local.tm_min, 2, 2);
}

}  // namespace

void ReadMDLMolFile(int unit, std::span<const float, 6> cell, AtomArray& atoms, BondList& bonds, ERROR_TYPE& error) {
  error = ERROR_TYPE{};
  std::string line;
  int n = 0;
  auto fail = [&](int lineNumber) { SetErrorStatus(error, LineErrorMessage(lineNumber, kMolfileSuffix)); };

  for (int k = 1; k <= 4; ++k) {
    ++n;
    if (ReadStructureLine(unit, line) != iostat::kOk) return fail(n);
  }
  int natoms = 0;
  int nbonds = 0;
  std::string version(6, ' ');
  if (ReadFormatted("(I3,I3,27X,A6)", line, {&natoms, &nbonds, &version}) != iostat::kOk || natoms < 0 || nbonds < 0)
    return fail(n);
  if (version.find("V3000") != std::string::npos) return SetErrorStatus(error, "File is not MDL Molfile");

  ResizeAtomArray(atoms, 0);
  ResizeAtomArray(atoms, natoms, false);
  for (int i = 1; i <= natoms; ++i) {
    ++n;
    if (ReadStructureLine(unit, line) != iostat::kOk || TextLengthTrimmed(line) < 30) return fail(n);
    ATOM_TYPE& atom = atoms(i);
    for (int k = 0; k < 3; ++k) {
      int status = 0;
      ParseRealAndInteger(std::string_view(line).substr(static_cast<std::size_t>(10 * k), 10), atom.xyz[k], status);
      if (status != 0) return fail(n);
    }
    if (!LabelFromFirstLetter(line, atom.label)) return fail(n);
  }

  ResizeBondArray(bonds, nbonds, false);
  int accepted = 0;
  for (int b = 1; b <= nbonds; ++b) {
    ++n;
    const int status = ReadStructureLine(unit, line);
    if (status < 0) break;
    int first = 0;
    int second = 0;
    int type = 0;
    if (status != iostat::kOk || ReadFormatted("(I3,I3,I3)", line, {&first, &second, &type}) != iostat::kOk)
      return fail(n);
    bool known = true;
    for (int serial : {first, second}) {
      if (serial < 1 || serial > natoms) {
        UnitWriteLine(0, "WARNING:Atom with serial #" + EditI(serial, 0) + " was not found");
        known = false;
        break;
      }
    }
    if (!known) continue;
    BOND_TYPE bond = FileBond(atoms, first, second);
    bond.order = OrderOfMolfileBondType(type);
    bonds(++accepted) = bond;
  }
  if (accepted < nbonds) ResizeBondArray(bonds, accepted, true);

  for (;;) {
    ++n;
    const int status = ReadStructureLine(unit, line);
    if (status < 0) break;
    if (status != iostat::kOk) return fail(n);
    if (line.find("END") != std::string::npos) break;
  }

  TransformAtomCoordsAlt(atoms, FractMatrixAx(cell));
  SetElementIndices(atoms);
}

void ReadMol2File(int unit, AtomArray& atoms, BondList& bonds, SPACEG_TYPE& spacegroup, CellParameters& cell,
                  ERROR_TYPE& error) {
  error = ERROR_TYPE{};
  std::string line;
  int n = 0;
  int status = 0;
  auto fail = [&](int lineNumber) { SetErrorStatus(error, LineErrorMessage(lineNumber, kMol2Suffix)); };
  std::array<float, kLineNumbers> reals{};
  std::array<int, kLineNumbers> integers{};
  int count = 0;

  SkipToLineContaining(unit, "@<TRIPOS>MOLECULE", n, line, status);
  if (status != iostat::kOk) return SetErrorStatus(error, kNotMol2);
  for (int k = 1; k <= 2; ++k) {
    ++n;
    if (ReadStructureLine(unit, line) != iostat::kOk) return fail(n);
  }
  GETNUM(line, reals, integers, count);
  if (count < 2 || integers[0] <= 0 || integers[1] < 0) return fail(n);
  const int natoms = integers[0];
  const int nbonds = integers[1];

  // The counts may be far beyond the file, so both arrays grow with the lines actually read.
  ResizeAtomArray(atoms, 0);
  spacegroup = GetSpaceGroup();
  cell = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};

  SkipToLineContaining(unit, "@<TRIPOS>ATOM", n, line, status);
  if (status != iostat::kOk) return SetErrorStatus(error, kNotMol2);
  for (int i = 1; i <= natoms; ++i) {
    ++n;
    if (ReadStructureLine(unit, line) != iostat::kOk) return fail(n);
    if (i > AtomCount(atoms)) ResizeAtomArray(atoms, GrownExtent(i, natoms), true);
    std::array<std::string, 6> words;
    for (std::string& word : words) {
      SplitFirstWord(line, nullptr, &word);
      if (word.empty()) return fail(n);
    }
    ATOM_TYPE& atom = atoms(i);
    for (int k = 0; k < 3; ++k) {
      int parseStatus = 0;
      ParseRealAndInteger(words[static_cast<std::size_t>(2 + k)], atom.xyz[k], parseStatus);
      if (parseStatus != 0) return fail(n);
    }
    const std::string& type = words[5];
    const std::size_t dot = type.find('.');
    atom.label = FitText(dot == std::string::npos || dot == 0 ? type : type.substr(0, dot), kAtomLabelLength);
  }

  SkipToLineContaining(unit, "@<TRIPOS>BOND", n, line, status);
  if (status != iostat::kOk) return SetErrorStatus(error, "Cannot find <TRIPOS>BOND section");
  ResizeBondArray(bonds, 0);
  int accepted = 0;
  for (int b = 1; b <= nbonds; ++b) {
    ++n;
    if (ReadStructureLine(unit, line) != iostat::kOk) return fail(n);
    if (accepted + 1 > BondCount(bonds)) ResizeBondArray(bonds, GrownExtent(accepted + 1, nbonds), true);
    GETNUM(line, reals, integers, count);
    if (count < 3) return fail(n);
    bool known = true;
    for (int serial : {integers[1], integers[2]}) {
      if (serial < 1 || serial > natoms) {
        UnitWriteLine(0, "WARNING (line " + EditI(n, 0) + "): Atom with serial #" + EditI(serial, 0) + " was not found");
        known = false;
        break;
      }
    }
    if (known) bonds(++accepted) = FileBond(atoms, integers[1], integers[2]);
  }
  ResizeBondArray(bonds, accepted, true);

  SkipToLineContaining(unit, "@<TRIPOS>CRYSIN", n, line, status);
  if (status == iostat::kOk && ReadStructureLine(unit, line) == iostat::kOk) {
    GETNUM(line, reals, integers, count);
    if (count == 8 && GetnumStatus == 0) {
      for (int k = 0; k < 6; ++k) cell[static_cast<std::size_t>(k)] = reals[static_cast<std::size_t>(k)];
      spacegroup = GetSpaceGroup(std::nullopt, integers[6], integers[7]);
    }
  }
  SetElementIndices(atoms);
}

void WriteMDLMolFile(std::optional<std::string_view> fileName, int unit, std::span<const float, 6> cell,
                     const AtomArray& atoms, const BondList& bonds, std::string_view banner, ERROR_TYPE& error) {
  error = ERROR_TYPE{};
  FILE_HANDLE handle;
  if (!OpenStructureOutput(fileName, unit, handle, error)) return;
  const int out = unit;
  const std::string stamp = TrimmedText(banner) + MolfileDateStamp();
  WriteFormatted(out, "(/,2X,A,/)", {std::string_view(stamp)});

  const int natoms = AtomCount(atoms);
  const int nbonds = BondCount(bonds);
  if (natoms > kMolfileCountLimit || nbonds > kMolfileCountLimit) {
    SetErrorStatus(error, natoms > kMolfileCountLimit ? "Number of atoms is too high" : "Number of bonds is too high");
    if (fileName) FileClose(handle);
    return;
  }
  WriteFormatted(out, "(I3,I3,I3,I3,I3,15X,I3,1X,A)", {natoms, nbonds, 0, 0, 0, 1, std::string_view("V2000")});

  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, OrthMatrixAx(cell));
  for (const ATOM_TYPE& atom : cartesian) {
    const std::string symbol = AtomElementSymbol(atom).substr(0, 2);
    WriteFormatted(out, "(3F10.4,1X,A2,1X,6I3)",
                   {atom.xyz[0], atom.xyz[1], atom.xyz[2], std::string_view(symbol), 0, 0, 0, 0, 0, 0});
  }

  BondList derived;
  CopyBonds(derived, bonds);
  AssignBondOrders(atoms, derived);
  for (const BOND_TYPE& bond : derived) WriteFormatted(out, "(4I3)", {bond.atom1, bond.atom2, bond.order, 0});
  UnitWriteLine(out, "M  END");
  if (fileName) FileClose(handle);
}

}  // namespace ket
