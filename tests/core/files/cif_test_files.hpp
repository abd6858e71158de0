// Test-side helpers of the CIF tests: a CIF text written to a temporary file and read back
// through a unit, and the reference readings of tests/data/structure_files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/operator_lists.hpp"
#include "core/crystal/symop_text.hpp"
#include "core/model/displacement.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/files/cif_reader.hpp"

namespace ket::test {

inline std::string StructureFilePath(const std::string& name) {
  return std::string(KET_TEST_DATA) + "/structure_files/" + name;
}

// A file of its own for each test process and test, so that tests run side by side do not share it.
inline std::string WriteTemporaryFile(const std::string& name, const std::string& text) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string test = info != nullptr ? std::string(info->test_suite_name()) + "_" + info->name() : "none";
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("ket_cif_" + std::to_string(::getpid()) + "_" + test + "_" + name);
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
  const std::string path = WriteTemporaryFile("text.cif", text);
  CIFReading reading = ReadCIFPath(path, cell_given, current_cell, strict);
  std::filesystem::remove(path);
  return reading;
}

// The reference reading written by make_cif_fixtures.py.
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

// Cell, operators as a set, labels, coordinates (1e-4) and displacement parameters (U_ij to
// 1e-5, U_iso to uiso_tolerance) of a record against a reference reading.
inline void ExpectMatchesReference(const CRYSTAL_PHASE_TYPE& phase, const ReferenceStructure& ref, float uiso_tolerance) {
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(phase.cell.params[k], ref.cell[k], 1e-4f) << k;
  std::vector<SymOp> expected(ref.operators.size());
  for (std::size_t k = 0; k < expected.size(); ++k) SymOpFromText(ref.operators[k], expected[k]);
  const SPACEG_TYPE& group = phase.spacegroup;
  EXPECT_EQ(group.numOperators, static_cast<int>(expected.size()));
  EXPECT_TRUE(OperatorSetsEqual(group.numOperators, std::span<const SymOp>(group.operators.data(), group.numOperators),
                                static_cast<int>(expected.size()), expected));
  ASSERT_EQ(AtomCount(phase.atoms), static_cast<int>(ref.sites.size()));
  const Matrix33 gstar = ReciprocalMetricTensor(phase.cell.params);
  const std::array<float, 6> reciprocal = ReciprocalCell(phase.cell.params);
  for (int i = 1; i <= AtomCount(phase.atoms); ++i) {
    const ATOM_TYPE& a = phase.atoms(i);
    const ReferenceSite& s = ref.sites[static_cast<std::size_t>(i - 1)];
    SCOPED_TRACE(s.label);
    EXPECT_EQ(TrimmedText(a.label), s.label);
    EXPECT_GT(a.elem, 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyz[k], s.xyz[k], 1e-4f);
    EXPECT_NEAR(BtoU(a.biso), s.uiso, uiso_tolerance);
    const AnisoParameters u =
        BetaToUij(std::span<const float, 6>(a.aniso), gstar, std::span<const float, 3>(reciprocal.data(), 3));
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(u[k], s.u[k], 1e-5f) << k;
  }
}

}  // namespace ket::test
