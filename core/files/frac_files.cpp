#include "core/files/frac_files.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/element_table.hpp"
#include "core/files/structure_file_output.hpp"
#include "core/files/structure_file_units.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

bool ReadFracLine(int unit, std::string& line) {
  if (UnitReadLineCut(unit, line, kFracLineLength) != iostat::kOk) return false;
  BlankUnprintable(line);
  return true;
}

bool IsComment(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first != std::string::npos && (line[first] == '!' || line[first] == '>');
}

bool IsBlank(const std::string& line) { return TrimmedText(line).empty(); }

// The numbers of a text (at most kReadNumbersCount; further ones are ignored).
int NumbersOf(const std::string& text, std::array<float, kReadNumbersCount>& values) {
  int count = 0;
  GETNUM(text, values, count);
  return count;
}

void SetElementFromLabel(AtomArray& atoms) {
  for (ATOM_TYPE& atom : atoms) {
    atom.elem = ElementIndexBySymbol(TrimmedText(atom.label));
    atom.spcode = atom.elem;
  }
}

// The atom array made ready for the atoms counted in a first pass, and the file rewound for the
// second.
void StartSecondPass(int unit, int count, AtomArray& atoms) {
  ResizeAtomArray(atoms, count, false);
  for (ATOM_TYPE& atom : atoms) atom = ATOM_TYPE{};
  UnitRewind(unit);
}

// A fractional coordinate brought into [0, 1).
float IntoUnitInterval(float x) {
  const float r = x - std::floor(x);
  return r < 1.0f ? r : 0.0f;
}

}  // namespace

void ReadFracFile(int unit, AtomArray& atoms, bool& bGiven, bool& occupancyGiven, ERROR_TYPE& error) {
  error = ERROR_TYPE{};
  std::string line;
  int count = 0;
  while (ReadFracLine(unit, line))
    if (!IsBlank(line) && !IsComment(line)) ++count;
  if (count == 0) {
    SetErrorStatus(error, "Cannot read this file");
    return;
  }
  StartSecondPass(unit, count, atoms);
  bGiven = true;
  occupancyGiven = true;
  int lineNumber = 0;
  int n = 0;
  std::array<float, kReadNumbersCount> v = {};
  while (n < count && ReadFracLine(unit, line)) {
    ++lineNumber;
    if (IsBlank(line) || IsComment(line)) continue;
    std::string rest = line;
    std::string label;
    SplitFirstWord(rest, nullptr, &label);
    const int numbers = NumbersOf(rest, v);
    if (numbers < 3) {
      SetErrorStatus(error, LineErrorMessage(lineNumber));
      return;
    }
    ATOM_TYPE& atom = atoms(++n);
    atom.label = FitText(label, kAtomLabelLength);
    for (int k = 0; k < 3; ++k) atom.xyz[k] = v[static_cast<std::size_t>(k)];
    atom.occ = numbers >= 5 ? v[4] : 1.0f;
    if (numbers >= 4) atom.biso = v[3];
    if (numbers == 3) bGiven = false;
    if (numbers < 5) occupancyGiven = false;
  }
  SetElementFromLabel(atoms);
}

void ReadFracFileAlt(int unit, std::span<float, 6> cell, bool cellSet, AtomArray& atoms, ERROR_TYPE& error) {
  error = ERROR_TYPE{};
  std::string line;
  for (int k = 1; k <= 2; ++k) {
    if (!ReadFracLine(unit, line)) {
      SetErrorStatus(error, LineErrorMessage(k));
      return;
    }
  }
  int count = 0;
  while (ReadFracLine(unit, line))
    if (!IsBlank(line)) ++count;
  if (count == 0) {
    SetErrorStatus(error, "Cannot read this file");
    return;
  }
  StartSecondPass(unit, count, atoms);
  ReadFracLine(unit, line);
  ReadFracLine(unit, line);
  std::array<float, kReadNumbersCount> v = {};
  if (NumbersOf(line, v) != 6 || GetnumStatus != 0) {
    SetErrorStatus(error, LineErrorMessage(2));
    return;
  }
  const std::array<float, 6> fileCell = {v[0], v[1], v[2], v[3], v[4], v[5]};
  int lineNumber = 2;
  int n = 0;
  while (n < count && ReadFracLine(unit, line)) {
    ++lineNumber;
    if (IsBlank(line)) continue;
    RemoveParenthesised(line);
    std::string word;
    SplitFirstWord(line, nullptr, &word);
    if (word.size() > 2 || !AllLetters(word) || NumbersOf(line, v) != 3 || GetnumStatus != 0) {
      SetErrorStatus(error, LineErrorMessage(lineNumber));
      return;
    }
    ATOM_TYPE& atom = atoms(++n);
    atom.label = FitText(word, kAtomLabelLength);
    for (int k = 0; k < 3; ++k) atom.xyz[k] = v[static_cast<std::size_t>(k)];
  }
  if (cellSet) {
    TransformAtomCoords(atoms, OrthMatrixAx(fileCell));
    TransformAtomCoordsAlt(atoms, FractMatrixAx(cell));
  } else {
    std::copy(fileCell.begin(), fileCell.end(), cell.begin());
  }
  SetElementFromLabel(atoms);
}

ERROR_TYPE WriteFracFile(std::optional<std::string_view> name, int unit, const AtomArray& atoms,
                         std::span<const float, 6> cell, std::string_view title) {
  ERROR_TYPE error;
  FILE_HANDLE handle;
  if (name) {
    if (!OpenStructureOutput(*name, handle, error)) return error;
    unit = FileUnit(handle);
  }
  UnitWriteLine(unit, TrimmedText(title));
  UnitWriteLine(unit, FormatText("(6(1X,F10.5))", {cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]}));
  for (const ATOM_TYPE& atom : atoms) {
    const std::string symbol = FitText(AtomElementSymbol(atom), 2);
    UnitWriteLine(unit, FormatText("(A2,3(1X,F10.5))", {std::string_view(symbol), atom.xyz[0], atom.xyz[1], atom.xyz[2]}));
  }
  if (name) FileClose(handle);
  return error;
}

ERROR_TYPE WriteFraFile(int mode) {
  ERROR_TYPE error;
  std::string name = TrimmedText(WorkFileNames(1));
  name = name.substr(0, name.find(".bin")) + ".fra";
  int iostat = 0;
  if (OpenUnit(kFraFileUnit, name, 0, 1, iostat) != 0) {
    SetErrorStatus(error, "Cannot open: " + name);
    return error;
  }
  static constexpr std::array<int, 3> kLightest = {11, 2, 0};  // lowest atomic number written per mode
  for (int i = 1; i <= WorkingAtomCount && mode >= 1 && mode <= 3; ++i) {
    ATOM_TYPE atom;
    atom.spcode = AtomSpeciesCode(i);
    if (AtomicNumberOfAtom(atom) < kLightest[static_cast<std::size_t>(mode - 1)]) continue;
    const std::string symbol = FitText(SpeciesSymbolOfCode(atom.spcode), 4);
    UnitWriteLine(kFraFileUnit, FormatText("(A4,3F12.5)", {std::string_view(symbol), IntoUnitInterval(AtomSite(1, i)),
                                                            IntoUnitInterval(AtomSite(2, i)),
                                                            IntoUnitInterval(AtomSite(3, i))}));
  }
  UnitClose(kFraFileUnit);
  return error;
}

}  // namespace ket
