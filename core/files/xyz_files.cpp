#include "core/files/xyz_files.hpp"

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
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

void ReadXYZFile(int unit, std::span<const float, 6> cell, AtomArray& atoms, ERROR_TYPE& error) {
  error = ERROR_TYPE{};
  std::string line;
  int announced = 0;
  const int first = ReadStructureLine(unit, line);
  if (first < 0) return SetErrorStatus(error, "Cannot read this file");
  if (first != iostat::kOk || !ReadListDirectedInteger(line, announced) || announced < 0)
    return SetErrorStatus(error, LineErrorMessage(1));
  if (announced == 0) return SetErrorStatus(error, "Cannot read this file");
  if (ReadStructureLine(unit, line) != iostat::kOk) return SetErrorStatus(error, LineErrorMessage(2));

  // The announced count may be far beyond the file, so the array grows with the lines read and is
  // cut to them at the end.
  ResizeAtomArray(atoms, 0);
  std::array<float, 50> reals{};
  std::array<int, 50> integers{};
  int n = 2;
  int read = 0;
  while (read < announced) {
    ++n;
    const int status = ReadStructureLine(unit, line);
    if (status < 0) break;
    if (status != iostat::kOk) return SetErrorStatus(error, LineErrorMessage(n));
    std::string symbol;
    SplitFirstWord(line, nullptr, &symbol);
    if (symbol.empty() || symbol.size() > 2 || !AllLetters(symbol)) return SetErrorStatus(error, LineErrorMessage(n));
    int count = 0;
    GETNUM(line, reals, integers, count);
    if (count != 3 || GetnumStatus != 0) return SetErrorStatus(error, LineErrorMessage(n));
    if (++read > AtomCount(atoms)) ResizeAtomArray(atoms, GrownExtent(read, announced), true);
    ATOM_TYPE& atom = atoms(read);
    atom.label = FitText(symbol, kAtomLabelLength);
    for (int k = 0; k < 3; ++k) atom.xyz[k] = reals[static_cast<std::size_t>(k)];
  }
  ResizeAtomArray(atoms, read, true);
  TransformAtomCoordsAlt(atoms, FractMatrixAx(cell));
  for (ATOM_TYPE& atom : atoms) atom.spcode = ElementIndexBySymbol(atom.label);
}

ERROR_TYPE WriteXYZFile(std::optional<std::string_view> fileName, int unit, const AtomArray& atoms,
                        std::span<const float, 6> cell, std::string_view comment) {
  ERROR_TYPE error;
  FILE_HANDLE handle;
  if (!OpenStructureOutput(fileName, unit, handle, error)) return error;
  const int out = unit;
  WriteFormatted(out, "(I0)", {AtomCount(atoms)});
  const std::string text = TrimmedText(comment);
  WriteFormatted(out, "(A)", {std::string_view(text)});
  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, OrthMatrixAx(cell));
  for (const ATOM_TYPE& atom : cartesian) {
    const std::string symbol = AtomElementSymbol(atom).substr(0, 2);
    WriteFormatted(out, "(A2,3(1X,F10.5))", {std::string_view(symbol), atom.xyz[0], atom.xyz[1], atom.xyz[2]});
  }
  if (fileName) FileClose(handle);
  return error;
}

}  // namespace ket
