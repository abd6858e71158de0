// Test-side helpers of the CIF tests: a CIF text written to a temporary file and read back
// through a unit, and the reference readings of tests/data/structure_files.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/files/cif_reader.hpp"

namespace ket::test {

inline std::string StructureFilePath(const std::string& name) {
  return std::string(KET_TEST_DATA) + "/structure_files/" + name;
}

inline std::string WriteTemporaryFile(const std::string& name, const std::string& text) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("ket_cif_test_" + name);
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

struct CIFReading {
  CrystalPhaseVector phases;
  ErrorStatusVector statuses;
  int blocks = 0;
};

// The tables that the reader needs: elements and the symmetry library.
inline void PrepareCIFReading() {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib");
}

inline CIFReading ReadCIFPath(const std::string& path, bool cell_given = false,
                              std::array<float, 6> current_cell = {10, 10, 10, 90, 90, 90},
                              std::optional<std::string_view> strict = std::nullopt) {
  CIFReading reading;
  const int unit = UnitNewNumber();
  UnitOpenSpec how;
  how.status = "old";
  how.action = "read";
  if (UnitOpen(unit, path, how) != iostat::kOk) return reading;
  ReadCIFStructures(unit, reading.phases, reading.blocks, cell_given, current_cell, reading.statuses, strict);
  UnitClose(unit);
  return reading;
}

inline CIFReading ReadCIFText(const std::string& text, bool cell_given = false,
                              std::array<float, 6> current_cell = {10, 10, 10, 90, 90, 90},
                              std::optional<std::string_view> strict = std::nullopt) {
  return ReadCIFPath(WriteTemporaryFile("text.cif", text), cell_given, current_cell, strict);
}

// The reference reading written by make_structure_files.py.
struct ReferenceSite {
  std::string label, element;
  float xyz[3] = {}, occ = 0, weight = 0, uiso = 0, u[6] = {};
};
struct ReferenceStructure {
  std::array<float, 6> cell = {};
  std::vector<std::string> operators;
  std::vector<ReferenceSite> sites;
};

inline ReferenceStructure ReadReference(const std::string& path) {
  ReferenceStructure ref;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "cell") {
      for (float& v : ref.cell) words >> v;
    } else if (key == "op") {
      ref.operators.emplace_back();
      words >> ref.operators.back();
    } else if (key == "site") {
      ReferenceSite s;
      words >> s.label >> s.element >> s.xyz[0] >> s.xyz[1] >> s.xyz[2] >> s.occ >> s.weight >> s.uiso;
      for (float& u : s.u) words >> u;
      ref.sites.push_back(s);
    }
  }
  return ref;
}

}  // namespace ket::test
