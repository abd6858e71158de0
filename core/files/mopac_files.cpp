#include "core/files/mopac_files.hpp"

#include <array>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/crystal/element_table.hpp"
#include "core/files/structure_file_output.hpp"
#include "core/files/structure_file_units.hpp"
#include "core/files/zmatrix_files.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

// Header lines that may precede the first atom line.
constexpr int kMopacHeaderLines = 3;
// Numbers GETNUM keeps of one line.
constexpr int kLineNumbers = 50;

enum class MopacForm { kInternal, kCartesian };

struct AtomLine {
  std::string symbol;
  std::array<float, kLineNumbers> reals{};
  std::array<int, kLineNumbers> integers{};
  int count = 0;
  int status = 0;
};

AtomLine SplitAtomLine(std::string line) {
  AtomLine parts;
  SplitFirstWord(line, nullptr, &parts.symbol);
  GETNUM(line, parts.reals, parts.integers, parts.count);
  parts.status = GetnumStatus;
  return parts;
}

void ReadMopacFile(int unit, std::span<const float, 6> cell, AtomArray& atoms, ERROR_TYPE& error, MopacForm form) {
  error = ERROR_TYPE{};
  const int needed = form == MopacForm::kInternal ? 9 : 6;
  const std::string_view suffix = form == MopacForm::kInternal ? " of zmt file" : " of MOPAC file";
  std::string line;

  int header = kMopacHeaderLines;
  for (int k = 1; k <= kMopacHeaderLines; ++k) {
    if (ReadStructureLine(unit, line) != iostat::kOk) break;
    const AtomLine parts = SplitAtomLine(line);
    if (!parts.symbol.empty() && parts.symbol.size() <= 2 && parts.count == needed && parts.status == 0) {
      header = k - 1;
      break;
    }
  }
  UnitRewind(unit);
  for (int k = 1; k <= header; ++k) {
    if (ReadStructureLine(unit, line) != iostat::kOk) break;
  }
  int n = 0;
  while (ReadStructureLine(unit, line) == iostat::kOk && TextLengthTrimmed(line) > 0) ++n;

  UnitRewind(unit);
  for (int k = 1; k <= header; ++k) {
    if (ReadStructureLine(unit, line) > 0) return SetErrorStatus(error, LineErrorMessage(k, suffix));
  }
  ResizeAtomArray(atoms, 0);
  if (n == 0) return;
  ResizeAtomArray(atoms, n, false);
  ZMatrixValues values(3, n);
  ZMatrixReferences references(3, n);
  for (int k = 1; k <= n; ++k) {
    const int lineNumber = header + k;
    if (ReadStructureLine(unit, line) != iostat::kOk) return SetErrorStatus(error, LineErrorMessage(lineNumber, suffix));
    const AtomLine parts = SplitAtomLine(line);
    if (parts.symbol.size() > 2 || parts.count < needed) return SetErrorStatus(error, LineErrorMessage(lineNumber, suffix));
    atoms(k).label = FitText(parts.symbol, kAtomLabelLength);
    if (form == MopacForm::kCartesian) {
      for (int i = 0; i < 3; ++i) atoms(k).xyz[i] = parts.reals[static_cast<std::size_t>(2 * i)];
      continue;
    }
    values(1, k) = parts.reals[0];
    values(2, k) = parts.reals[2];
    values(3, k) = k >= 4 ? -NormaliseTorsion(parts.reals[4]) : parts.reals[4];
    for (int i = 1; i <= 3; ++i) references(i, k) = parts.integers[static_cast<std::size_t>(5 + i)];
    if (k >= 4 && !ZMatrixReferencesValid(k, references(1, k), references(2, k), references(3, k)))
      return SetErrorStatus(error, LineErrorMessage(lineNumber, suffix));
  }
  if (form == MopacForm::kInternal) {
    ZMatrixToCartesian(n, values, references);
    if (const int bad = FirstNonFiniteAtom(n, values); bad != 0)
      return SetErrorStatus(error, LineErrorMessage(header + bad, suffix));
    for (int k = 1; k <= n; ++k) {
      for (int i = 1; i <= 3; ++i) atoms(k).xyz[i - 1] = values(i, k);
    }
  }
  TransformAtomCoordsAlt(atoms, FractMatrixAx(cell));
  for (ATOM_TYPE& atom : atoms) atom.spcode = ElementIndexBySymbol(atom.label);
}

}  // namespace

void ReadMopacZMatrix(int unit, std::span<const float, 6> cell, AtomArray& atoms, ERROR_TYPE& error) {
  ReadMopacFile(unit, cell, atoms, error, MopacForm::kInternal);
}

void ReadMopacCartesian(int unit, std::span<const float, 6> cell, AtomArray& atoms, ERROR_TYPE& error) {
  ReadMopacFile(unit, cell, atoms, error, MopacForm::kCartesian);
}

ERROR_TYPE WriteMopacFile(std::optional<std::string_view> fileName, int unit, std::span<const float, 6> cell,
                          const AtomArray& atoms, std::string_view title) {
  ERROR_TYPE error;
  FILE_HANDLE handle;
  if (!OpenStructureOutput(fileName, unit, handle, error)) return error;
  const int out = unit;
  UnitWriteLine(out, "PM6");
  UnitWriteLine(out, TrimmedText(title));
  UnitWriteLine(out, "All coordinates are cartesian");
  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, OrthMatrixAx(cell));
  for (const ATOM_TYPE& atom : cartesian) {
    const std::string symbol = AtomElementSymbol(atom);
    WriteFormatted(out, "(A,3(F10.4,I5))", {std::string_view(symbol), atom.xyz[0], 1, atom.xyz[1], 1, atom.xyz[2], 1});
  }
  if (fileName) FileClose(handle);
  return error;
}

}  // namespace ket
