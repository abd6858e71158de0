#include "core/files/pdb_files.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/element_table.hpp"
#include "core/files/structure_file_output.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

// Residue names that make a chain (amino acids, nucleotides and two modified residues) and the
// names of unknown residues; every other name is a hetero group.
const std::array<std::string, 32> kStandardResidues = {
    "ALA", "CYS", "ASP", "GLU", "PHE", "GLY", "HIS", "ILE", "LYS", "LEU", "MET", "ASN", "PRO", "GLN", "ARG", "SER",
    "THR", "VAL", "TRP", "TYR", " DA", " DC", " DG", " DT", " DI", "  A", "  C", "  G", "  U", "  I", "MSE", "CBR"};
const std::array<std::string, 4> kUnknownResidues = {"UNK", "UNX", "UNL", "  N"};

// Columns first..last of a line (blank beyond its end).
std::string Columns(const std::string& line, int first, int last) {
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

bool ReadReal(const std::string& line, int first, int last, float& value) {
  int status = 0;
  float v = 0.0f;
  ParseRealAndInteger(Columns(line, first, last), v, status);
  if (status != 0) return false;
  value = v;
  return true;
}

bool ReadInteger(const std::string& line, int first, int last, int& value) {
  int status = 0;
  int lastDigit = 0;
  int v = 0;
  ParseSignedInteger(Columns(line, first, last), v, status, lastDigit);
  if (status != 0) return false;
  value = v;
  return true;
}

bool IsAtomRecord(const std::string& record) { return record == "ATOM  " || record == "HETATM"; }

// The next line of the unit, blank-padded to the reader's line length; cut (when given) says
// whether the line was longer.
bool ReadPdbLine(int unit, std::string& line, bool* cut = nullptr) {
  if (UnitReadLineCut(unit, line, kPdbLineLength, cut) != iostat::kOk) return false;
  line.resize(kPdbLineLength, ' ');
  return true;
}

// Element of an atom line: the element columns, else the atom name without its leading
// non-letters (" CA " is carbon, "1HB " hydrogen).
int AtomLineElement(const std::string& line) {
  const int index = ElementIndexBySymbol(TrimmedBothEnds(Columns(line, 77, 78)));
  if (index != 0) return index;
  std::string name = Columns(line, 13, 16);
  for (char& c : name) {
    if (IsLetter(c)) break;
    c = ' ';
  }
  return ElementIndexFromLabel(TrimmedBothEnds(name.substr(0, 2)));
}

// Distinct hetero residue names in order of first appearance, compared ignoring case and
// trailing blanks. The list grows with the file: no limit on distinct hetero groups.
struct HeteroList {
  std::vector<std::string> names;
  std::unordered_map<std::string, int> positions;  // key: upper-case name without trailing blanks

  static std::string Key(std::string_view name) { return UpperCaseCopy(TrimmedText(name)); }
  // Position from 1, 0 when absent.
  int Find(std::string_view name) const {
    const auto it = positions.find(Key(name));
    return it == positions.end() ? 0 : it->second;
  }
  void Add(const std::string& name) {
    if (positions.try_emplace(Key(name), static_cast<int>(names.size()) + 1).second) names.push_back(name);
  }
  int Size() const { return static_cast<int>(names.size()); }
};

struct PdbReadState {
  std::array<float, 6> cryst = {};
  bool crystValid = false;
  FixedArray<float, 3, 3> scale;
  FixedArray<float, 3> shift;
  int scaleRow = 0;
  std::unordered_map<int, int> firstAtomOfSerial;  // serial number -> first atom with it
  NeighbourLists neighbours;
  int conectTotal = 0;
  HeteroList hetero;
};

// The first atom read so far with the serial number, 0 when none.
int FirstAtomWithSerial(const PdbReadState& s, int serial) {
  const auto it = s.firstAtomOfSerial.find(serial);
  return it == s.firstAtomOfSerial.end() ? 0 : it->second;
}

void ReadCryst1(const std::string& line, PdbReadState& s, std::string& symbol) {
  static constexpr std::array<std::array<int, 2>, 6> kFields = {
      {{7, 15}, {16, 24}, {25, 33}, {34, 40}, {41, 47}, {48, 54}}};
  for (std::size_t k = 0; k < kFields.size(); ++k) {
    if (!ReadReal(line, kFields[k][0], kFields[k][1], s.cryst[k])) return;
  }
  symbol = FitText(TrimmedBothEnds(Columns(line, 56, 66)), 16);
  s.crystValid = true;
}

void ReadScale(const std::string& line, PdbReadState& s) {
  const int r = line[5] - '0';
  for (int j = 1; j <= 3; ++j) ReadReal(line, 11 + 10 * (j - 1), 20 + 10 * (j - 1), s.scale(r, j));
  ReadReal(line, 46, 55, s.shift(r));
  s.scaleRow = r;
}

void ReadResidue(const std::string& line, PdbAtomResidue& r, HeteroList& hetero) {
  if (line[16] != ' ') r.altloc = UpperCaseOf(line[16]);
  r.record = line[0];
  std::string name = TrimmedBothEnds(Columns(line, 18, 20));
  if (name.empty()) name = "UNK";
  r.residue = FitText(name, 3);
  const int k = FindTextIndexExcluding(r.residue, kStandardResidues);
  const bool unknown = FindTextIndexExcluding(r.residue, kUnknownResidues) > 0;
  if (k == 0 && !unknown) hetero.Add(r.residue);
  if (line[21] == ' ') {
    if (k > 0) r.chain = 'A';
    if (r.chain == ' ' && EqualNoCaseNoBlanks(r.residue, "HOH")) r.chain = 'W';
  } else {
    r.chain = UpperCaseOf(line[21]);
  }
  if (!TrimmedText(Columns(line, 23, 26)).empty()) ReadInteger(line, 23, 26, r.number);
}

// Reads one atom line into atom n + 1 and counts it; false when its serial number or a coordinate
// is unreadable.
bool ReadAtomLine(const std::string& line, PdbReadState& s, int& n, AtomArray& atoms, PdbResidueArray* residues) {
  int serial = 0;
  ATOM_TYPE& atom = atoms(n + 1);
  if (!ReadInteger(line, 7, 11, serial)) return false;
  for (int k = 0; k < 3; ++k) {
    if (!ReadReal(line, 31 + 8 * k, 38 + 8 * k, atom.xyz[k])) return false;
  }
  ++n;
  s.firstAtomOfSerial.try_emplace(serial, n);
  if (!ReadReal(line, 55, 60, atom.occ) || atom.occ == 0.0f) atom.occ = 1.0f;
  if (!ReadReal(line, 61, 66, atom.biso)) atom.biso = 0.0f;
  atom.label = FitText(TrimmedBothEnds(Columns(line, 13, 16)), kAtomLabelLength);
  if (line[16] != ' ') atom.altloc = static_cast<unsigned char>(LowerCaseCopy(line.substr(16, 1))[0]);
  if (residues != nullptr) ReadResidue(line, (*residues)(n), s.hetero);
  atom.elem = AtomLineElement(line);
  atom.spcode = atom.elem;
  return true;
}

void ReadConect(const std::string& line, PdbReadState& s) {
  int serial = 0;
  if (!ReadInteger(line, 7, 11, serial)) return;
  const int j = FirstAtomWithSerial(s, serial);
  if (j == 0) return;
  for (int field = 0; field < 10; ++field) {
    int bonded = 0;
    if (!ReadInteger(line, 12 + 5 * field, 16 + 5 * field, bonded) || bonded == 0) break;
    const int position = FirstAtomWithSerial(s, bonded);
    if (position == 0) continue;
    const int value[1] = {position};
    AppendToNeighbourList(s.neighbours(j), 1, value);
    ++s.conectTotal;
  }
}

void ReadSecondary(const std::string& line, int& count, SecondaryStructureList& list) {
  ++count;
  EnsureSecondaryStructureCapacity(list, count);
  SecondaryStructureEntry entry;
  if (line[0] == 'S') {
    entry.kind = 'S';
    entry.chain = line[21];
    ReadInteger(line, 23, 26, entry.first);
  } else {
    entry.kind = 'H';
    entry.chain = line[19];
    ReadInteger(line, 22, 25, entry.first);
  }
  if (!ReadInteger(line, 34, 37, entry.last)) {
    --count;
    return;
  }
  list(count) = entry;
}

// Blank chains of hetero and unknown groups get letters after the highest chain of the file: the
// hetero groups in order of first appearance, then one letter for all unknown residues.
void LetterBlankChains(PdbResidueArray& residues, int n, const HeteroList& hetero) {
  bool anyBlank = false;
  char highest = ' ';
  for (int i = 1; i <= n; ++i) {
    highest = std::max(highest, residues(i).chain);
    anyBlank = anyBlank || residues(i).chain == ' ';
  }
  if (!anyBlank) return;
  const int base = highest == ' ' ? 64 : static_cast<unsigned char>(highest);
  const auto letter = [](int code) { return code <= 126 ? static_cast<char>(code) : ' '; };
  for (int i = 1; i <= n; ++i) {
    PdbAtomResidue& r = residues(i);
    if (r.chain != ' ') continue;
    if (FindTextIndexExcluding(r.residue, kUnknownResidues) > 0) {
      r.chain = letter(base + hetero.Size() + 1);
    } else if (const int k = hetero.Find(r.residue); k > 0) {
      r.chain = letter(base + k);
    }
  }
}

void ExtendLabels(AtomArray& atoms, const PdbResidueArray& residues, int n) {
  for (int i = 1; i <= n; ++i) {
    const PdbAtomResidue& r = residues(i);
    std::string label = TrimmedText(atoms(i).label);
    if (r.altloc != ' ') label += std::string("/") + r.altloc;
    label += "_" + TrimmedText(r.residue) + "_" + FormatInteger(r.number) + "_" + r.chain;
    atoms(i).label = FitText(label, kAtomLabelLength);
  }
}

}  // namespace

void ResizeSecondaryStructureList(SecondaryStructureList& list, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(list, n, keep.value_or(true), true, SecondaryStructureEntry{});
}

int SecondaryStructureCount(const SecondaryStructureList& list) {
  return list.allocated() ? static_cast<int>(list.size()) : 0;
}

void EnsureSecondaryStructureCapacity(SecondaryStructureList& list, int count) {
  const int length = SecondaryStructureCount(list);
  if (length < count) ResizeSecondaryStructureList(list, length + kSecondaryStructureStep, true);
}

bool PdbCellMissing(std::span<const float, 6> cell) { return std::equal(cell.begin(), cell.end(), kPdbMissingCell.begin()); }

void ReadPDBStructure(int unit, std::span<float, 6> cell, bool cellSet, AtomArray& atoms, BondList& bonds,
                      int& bondsGiven, std::string& symbol, ERROR_TYPE& error, PdbResidueArray* residues,
                      int* secondaryCount, SecondaryStructureList* secondary) {
  error = ERROR_TYPE{};
  if (bonds.allocated()) bonds.deallocate();
  if (residues != nullptr && residues->allocated()) residues->deallocate();
  if (secondary != nullptr && secondary->allocated()) secondary->deallocate();
  const bool wantSecondary = secondaryCount != nullptr && secondary != nullptr;

  // The first pass counts exactly the lines that the second reads as atoms.
  std::string line;
  int count = 0;
  while (ReadPdbLine(unit, line)) {
    if (IsAtomRecord(line.substr(0, 6))) ++count;
  }
  if (count == 0) {
    SetErrorStatus(error, "Cannot read this PDB file");
    ReportErrorStatus(error);
    return;
  }

  PdbReadState s;
  ResizeAtomArray(atoms, count, false);
  for (ATOM_TYPE& atom : atoms) atom = ATOM_TYPE{};
  ResizeNeighbourLists(s.neighbours, count, false);
  if (residues != nullptr) {
    residues->allocate(count);
    residues->fill(PdbAtomResidue{});
  }
  if (wantSecondary) {
    *secondaryCount = 0;
    ResizeSecondaryStructureList(*secondary, kSecondaryStructureStep);
  }
  UnitRewind(unit);
  symbol = FitText("P 1", 16);
  bondsGiven = 0;
  int n = 0;
  int lineNumber = 0;
  bool crystSeen = false;
  bool cut = false;
  // A damaged line ends the reading with the atoms read so far.
  const auto fail = [&](const std::string& message) {
    ResizeAtomArray(atoms, n);
    SetErrorStatus(error, message);
    ReportErrorStatus(error);
  };
  while (ReadPdbLine(unit, line, &cut)) {
    ++lineNumber;
    const std::string record = line.substr(0, 6);
    // An atom record far beyond its 80 columns is damaged: its fixed columns cannot be trusted.
    if (cut && IsAtomRecord(record)) {
      return fail("Line " + EditI(lineNumber, 0) + " of PDB file is longer than " + EditI(kPdbLineLength, 0) +
                  " characters");
    }
    if (record == "CRYST1") {
      // Two cells in one file leave no way to tell which one the coordinates belong to.
      if (crystSeen) return fail("Second CRYST1 record on line " + EditI(lineNumber, 0) + " of PDB file");
      crystSeen = true;
      ReadCryst1(line, s, symbol);
    } else if (IsAtomRecord(record)) {
      if (!ReadAtomLine(line, s, n, atoms, residues)) {
        return fail("Error on reading line " + EditI(lineNumber, 0) + " of PDB file");
      }
    } else if (record == "CONECT") {
      ReadConect(line, s);
    } else if (record == "SCALE1" || record == "SCALE2" || record == "SCALE3") {
      ReadScale(line, s);
    } else if ((record == "HELIX " || record == "SHEET ") && wantSecondary) {
      ReadSecondary(line, *secondaryCount, *secondary);
    }
  }

  if (s.scaleRow == 3) {
    for (int i = 1; i <= n; ++i) {
      const std::array<float, 3> x = {atoms(i).xyz[0], atoms(i).xyz[1], atoms(i).xyz[2]};
      for (int r = 1; r <= 3; ++r)
        atoms(i).xyz[r - 1] = s.scale(r, 1) * x[0] + s.scale(r, 2) * x[1] + s.scale(r, 3) * x[2] + s.shift(r);
    }
  } else if (cellSet) {
    TransformAtomCoordsAlt(atoms, FractMatrixAx(cell));
  } else if (s.crystValid) {
    TransformAtomCoordsAlt(atoms, FractMatrixAx(s.cryst));
  }
  if (!cellSet) std::copy_n(s.crystValid ? s.cryst.begin() : kPdbMissingCell.begin(), 6, cell.begin());
  if (n > 0 && s.conectTotal >= 1 && static_cast<float>(s.conectTotal) > 0.5f * static_cast<float>(n)) {
    bondsGiven = -1;
    int pairs = 0;
    BondDistanceListFromNeighbours(s.neighbours, atoms, bonds, pairs);
  }
  if (residues != nullptr) {
    LetterBlankChains(*residues, n, s.hetero);
    ExtendLabels(atoms, *residues, n);
  }
  if (wantSecondary) ResizeSecondaryStructureList(*secondary, *secondaryCount);
}

ERROR_TYPE WritePDBFile(std::optional<std::string_view> name, int unit, const AtomArray& atoms,
                        std::span<const float, 6> cell, const BondList& bonds, std::string_view symbol) {
  ERROR_TYPE error;
  FILE_HANDLE handle;
  if (name) {
    if (!OpenStructureOutput(*name, handle, error)) return error;
    unit = FileUnit(handle);
  }
  const std::string sg = TrimmedText(symbol);
  UnitWriteLine(unit, "HEADER    This PDB file is created by Orba");
  UnitWriteLine(unit, FormatText("(A,3F9.3,3F7.2,1X,A)", {"CRYST1", cell[0], cell[1], cell[2], cell[3], cell[4],
                                                          cell[5], std::string_view(sg)}));
  const Matrix33 f = FractMatrixAx(cell);
  static constexpr std::array<std::string_view, 3> kScale = {"SCALE1", "SCALE2", "SCALE3"};
  for (int r = 1; r <= 3; ++r)
    UnitWriteLine(unit, FormatText("(A,T11,3F10.6,T46,F10.5)", {kScale[static_cast<std::size_t>(r - 1)], f(r, 1),
                                                                f(r, 2), f(r, 3), 0.0f}));
  AtomArray cartesian = atoms;
  TransformAtomCoords(cartesian, OrthMatrixAx(cell));
  for (int i = 1; i <= AtomCount(cartesian); ++i) {
    const ATOM_TYPE& a = cartesian(i);
    const std::string label = FitText(a.label, 4);
    const std::string element = FitText(TrimmedText(AtomElementSymbol(a)).substr(0, 2), 2);
    const std::string right = element[1] == ' ' ? " " + element.substr(0, 1) : element;
    UnitWriteLine(unit, FormatText("(A,I5,1X,A,1X,A,T23,I4,T31,3F8.3,2F6.2,T77,A)",
                                   {"HETATM", i, std::string_view(label), "UNK", 1, a.xyz[0], a.xyz[1], a.xyz[2],
                                    a.occ * a.sitefac, a.biso, std::string_view(right)}));
  }
  for (int k = 1; k <= BondCount(bonds); ++k)
    UnitWriteLine(unit, FormatText("(A,2I5)", {"CONECT", bonds(k).atom1, bonds(k).atom2}));
  UnitWriteLine(unit, "END");
  if (name) FileClose(handle);
  return error;
}

}  // namespace ket
