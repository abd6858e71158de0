// Shared pieces of the molfile, mol2, XYZ, z-matrix, MOPAC and scene tests: text files written
// into a scratch directory and opened on a unit, the raw distances of the fixtures, and the
// species step of an import, which the writers need to name the atoms' elements.
#pragma once

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/element_table.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/species_codes.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/model_species.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"
#include "tests/core/files/structure_file_fixtures.hpp"

namespace ket::test {

inline std::string StructureFixture(const std::string& name) { return kStructureFiles + name; }

inline std::string FileText(const std::string& path) { return TempFile::ReadAll(path); }

inline std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A triclinic cell, so that every conversion between Cartesian and fractional coordinates shows.
constexpr std::array<float, 6> kTriclinicCell = {31.0f, 33.0f, 35.0f, 80.0f, 95.0f, 100.0f};

using BondPairs = std::set<std::pair<int, int>>;

// Distances and bonds of one file as the reference script measured them on the raw columns.
struct RawReference {
  int natoms = 0;
  std::map<std::pair<int, int>, float> distances;
  BondPairs bonds;
};

inline RawReference ReadRawReference(const std::string& file) {
  RawReference ref;
  std::ifstream in(StructureFixture("small_format_distances.txt"));
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "file") {
      std::string name;
      words >> name;
      inside = name == file;
      if (inside) words >> ref.natoms;
    } else if (inside && first == "bond") {
      int i = 0, j = 0;
      words >> i >> j;
      ref.bonds.insert({i, j});
    } else if (inside && first != "#") {
      int j = 0;
      float d = 0;
      words >> j >> d;
      ref.distances[{std::stoi(first), j}] = d;
    }
  }
  return ref;
}

class SmallFormatTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    LoadStructureFileTables();
    FillBondLengthTable();
  }
  // Opens the file for reading on a new unit.
  int OpenForReading(const std::string& path) {
    const int unit = UnitNewNumber();
    UnitOpenSpec how;
    how.status = "old";
    how.action = "read";
    EXPECT_EQ(UnitOpen(unit, path, how), iostat::kOk) << path;
    return unit;
  }
  // Writes the text into a scratch file and opens it for reading.
  int OpenText(const std::string& text, const std::string& name = "input.txt") {
    std::ofstream(Path(name), std::ios::binary) << text;
    return OpenForReading(Path(name));
  }
};

// The species step of an import: the element-table rows the readers leave in spcode become the
// model's species and their codes; the cell becomes the current cell.
inline ElementList CodeSpecies(AtomArray& atoms, std::span<const float, 6> cell) {
  SetCurrentCell(cell);
  std::vector<int> rows;
  for (const ATOM_TYPE& a : atoms) rows.push_back(a.spcode);
  ElementList species;
  ElementListFromIndices(species, rows);
  LoadModelSpecies(species);
  std::vector<int> codes(rows.size());
  MatchSpeciesCodes(codes, rows, species);
  for (std::size_t i = 0; i < codes.size(); ++i) atoms(static_cast<long>(i) + 1).spcode = codes[i];
  return species;
}

// Cartesian positions (a along x) of fractional atoms.
inline AtomArray CartesianCopy(const AtomArray& atoms, std::span<const float, 6> cell) {
  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, OrthMatrixAx(cell));
  return cartesian;
}

}  // namespace ket::test
