#include "core/files/cif_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/element_list.hpp"
#include "core/model/atoms/species_codes.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/model_species.hpp"
#include "tests/core/files/cif_test_files.hpp"

namespace ket {
namespace {

constexpr std::string_view kBanner = "Vellano 15.07";

// The atoms of a reading with species codes of their elements, as the export receives them.
ElementList GiveSpeciesCodes(AtomArray& atoms) {
  std::vector<int> rows;
  for (const ATOM_TYPE& a : atoms) rows.push_back(a.elem);
  ElementList species;
  ElementListFromIndices(species, rows);
  LoadModelSpecies(species);
  std::vector<int> codes(rows.size());
  MatchSpeciesCodes(codes, rows, species);
  for (long i = 1; i <= atoms.size(); ++i) atoms(i).spcode = codes[static_cast<std::size_t>(i - 1)];
  return species;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each published model written and read back agrees with gemmi's reading of the original.
TEST(CIFWriter, WrittenModelsReadBackAsTheReferences) {
  test::PrepareCIFReading();
  for (const char* name : {"sucrose", "sh2185", "alga", "phos", "cssncl3", "malbac", "1519159", "2242624", "test01"}) {
    SCOPED_TRACE(name);
    test::CIFReading original = test::ReadCIFPath(test::StructureFilePath(std::string(name) + ".cif"));
    CRYSTAL_PHASE_TYPE& phase = original.phases(1);
    const ElementList species = GiveSpeciesCodes(phase.atoms);
    const std::string path = test::WriteTemporaryFile(std::string(name) + "_written.cif", "");
    ERROR_TYPE status;
    WriteCIFFile(path, std::nullopt, phase.cell.params, phase.atoms, kBanner, phase.spacegroup,
                 std::span<const ElementRecord>(species.data(), static_cast<std::size_t>(species.size())), std::nullopt,
                 kRadiationXray, 0.71073f, nullptr, status);
    ASSERT_FALSE(status.error);
    const test::CIFReading back = test::ReadCIFPath(path);
    std::filesystem::remove(path);
    ASSERT_EQ(back.blocks, 1);
    EXPECT_FALSE(back.statuses(1).error) << back.statuses(1).message;
    const CRYSTAL_PHASE_TYPE& again = back.phases(1);
    const test::ReferenceStructure ref = test::ReadReference(test::StructureFilePath(std::string(name) + "_reference.txt"));
    test::ExpectMatchesReference(again, ref, 5e-5f);  // U_iso is written with four decimals
    ASSERT_EQ(AtomCount(again.atoms), AtomCount(phase.atoms));
    for (int i = 1; i <= AtomCount(again.atoms); ++i) {
      const ATOM_TYPE& a = again.atoms(i);
      SCOPED_TRACE(TrimmedText(a.label));
      EXPECT_EQ(a.elem, phase.atoms(i).elem);
      EXPECT_NEAR(a.occ, ref.sites[static_cast<std::size_t>(i - 1)].occ, 1e-4f);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(a.sxyz[k], phase.atoms(i).sxyz[k]);
    }
  }
}

TEST(CIFWriter, HeaderRadiationAndGeometry) {
  test::PrepareCIFReading();
  FillBondLengthTable();
  const std::string text = "data_x\n_cell_length_a 10\n_cell_length_b 10\n_cell_length_c 10\n"
                           "_symmetry_space_group_name_H-M 'P 1'\n"
                           "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                           "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n"
                           "C1 C 0.25(3) 0 0 0.05\nO_long_label_1 O 0.37 0 0 0.05\nH1 H 0.15 0 0 0.05\n";
  test::CIFReading reading = test::ReadCIFText(text);
  CRYSTAL_PHASE_TYPE& phase = reading.phases(1);
  const ElementList species = GiveSpeciesCodes(phase.atoms);
  BondList bonds;
  ResizeBondArray(bonds, 2);
  bonds(1).atom1 = 1;
  bonds(1).atom2 = 2;
  bonds(2).atom1 = 1;
  bonds(2).atom2 = 3;
  const std::string path = test::WriteTemporaryFile("geometry.cif", "");
  ERROR_TYPE status;
  WriteCIFFile(path, std::nullopt, phase.cell.params, phase.atoms, kBanner, phase.spacegroup,
               std::span<const ElementRecord>(species.data(), static_cast<std::size_t>(species.size())), "a title",
               kRadiationElectron, std::nullopt, &bonds, status);
  const std::string written = ReadWhole(path);
  std::filesystem::remove(path);
  EXPECT_EQ(written.substr(0, 10), "# a title\n");
  EXPECT_NE(written.find("_audit_creation_method              'Vellano 15.07'\n"), std::string::npos);
  EXPECT_NE(written.find("_cell_measurement_radiation      electron\n"), std::string::npos);
  EXPECT_NE(written.find("_diffrn_radiation_wavelength    ?\n"), std::string::npos);
  EXPECT_NE(written.find("C        C1        0.25(3) 0.0000 0.0000 0.0500 1.0000 Uiso\n"), std::string::npos);
  EXPECT_NE(written.find("O        O_long_label_1 0.3700 0.0000 0.0000 0.0500 1.0000 Uiso\n"), std::string::npos);
  EXPECT_NE(written.find("C1 O_long_label_1 . . 1.200000\n"), std::string::npos);
  EXPECT_NE(written.find("O_long_label_1 C1 H1 . . .  180.0\n"), std::string::npos);
  EXPECT_EQ(written.find("_geom_torsion"), std::string::npos);
  EXPECT_EQ(written.find("_atom_site_aniso_label"), std::string::npos);
  EXPECT_NEAR(bonds(2).distance, 1.0f, 1e-5f);
}

TEST(CIFWriter, RadiationNames) {
  const std::pair<std::pair<int, std::optional<float>>, std::string> cases[] = {
      {{kRadiationXray, 0.71073f}, "?"},
      {{kRadiationXray, 0.7093f}, "'Mo K\\a~1~'"},
      {{kRadiationXray, 1.54056f}, "'Cu K\\a~1~'"},
      {{kRadiationXray, std::nullopt}, "?"},
      {{kRadiationNeutron, 1.0f}, "neutron"},
      {{kRadiationElectron, std::nullopt}, "electron"},
      {{7, 1.0f}, "?"},
  };
  for (const auto& [input, name] : cases) EXPECT_EQ(RadiationName(input.first, input.second), name);
}

TEST(CIFWriter, UnopenableFileIsReported) {
  AtomArray atoms;
  SPACEG_TYPE group;
  ERROR_TYPE status;
  const std::string path = "/nonexistent_directory/model.cif";
  WriteCIFFile(path, std::nullopt, CellParameters{10, 10, 10, 90, 90, 90}, atoms, kBanner, group, {}, std::nullopt,
               kRadiationXray, std::nullopt, nullptr, status);
  EXPECT_TRUE(status.error);
  EXPECT_EQ(status.message, "Cannot open: " + path);
}

// Geometry with standard uncertainties against the published values of sucrose, which its
// authors' full-matrix refinement gave: values to their last digit, uncertainties (here without
// correlations) within a factor of two.
TEST(CIFWriter, GeometryUncertaintiesOfSucrose) {
  test::PrepareCIFReading();
  test::CIFReading reading = test::ReadCIFPath(test::StructureFilePath("sucrose.cif"));
  CRYSTAL_PHASE_TYPE& phase = reading.phases(1);
  const ElementList species = GiveSpeciesCodes(phase.atoms);
  auto atom = [&](std::string_view label) {
    for (int i = 1; i <= AtomCount(phase.atoms); ++i) {
      if (TrimmedText(phase.atoms(i).label) == label) return i;
    }
    return 0;
  };
  const std::pair<std::string_view, std::string_view> pairs[] = {{"C5", "O1"}, {"O1", "C1"}, {"C1", "O2"}, {"O2", "C8"}};
  BondList bonds;
  ResizeBondArray(bonds, 4);
  for (int k = 1; k <= 4; ++k) {
    bonds(k).atom1 = atom(pairs[k - 1].first);
    bonds(k).atom2 = atom(pairs[k - 1].second);
  }
  const std::array<float, 6> esd{0.003f, 0.002f, 0.004f, 0.0f, 0.009f, 0.0f};
  const std::string path = test::WriteTemporaryFile("sucrose_geometry.cif", "");
  ERROR_TYPE status;
  WriteCIFFile(path, std::nullopt, phase.cell.params, phase.atoms, kBanner, phase.spacegroup,
               std::span<const ElementRecord>(species.data(), static_cast<std::size_t>(species.size())), std::nullopt,
               kRadiationXray, 1.54056f, &bonds, status, std::span<const float, 6>(esd));
  // The value of each geometry line, keyed by its labels.
  std::map<std::string, std::string> values;
  std::ifstream file(path);
  std::filesystem::remove(path);
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    std::string key;
    for (const std::string& word : w) {
      if (word == ".") break;
      key += word + " ";
    }
    if (!w.empty() && w.back().find('(') != std::string::npos) values[key] = w.back();
  }
  const std::pair<std::string, std::string> published[] = {
      {"C5 O1 ", "1.4421(5)"},        {"O1 C1 ", "1.4136(5)"},         {"C1 O2 ", "1.4251(6)"},
      {"O2 C8 ", "1.4324(5)"},        {"C5 O1 C1 ", "115.59(3)"},      {"O1 C1 O2 ", "110.36(3)"},
      {"C1 O2 C8 ", "113.64(2)"},     {"C5 O1 C1 O2 ", "67.36(3)"},    {"O1 C1 O2 C8 ", "108.22(3)"},
  };
  for (const auto& [key, text] : published) {
    SCOPED_TRACE(key);
    ASSERT_EQ(values.count(key), 1u);
    float expected = 0.0f, got = 0.0f;
    int parse = 0;
    ParseRealAndInteger(text, expected, parse);
    ParseRealAndInteger(values[key], got, parse);
    const float expected_su = StandardUncertaintyOfText(text);
    const float su = StandardUncertaintyOfText(values[key]);
    EXPECT_NEAR(std::fabs(got), expected, expected_su);
    EXPECT_GT(su, expected_su / 2.0f);
    EXPECT_LT(su, expected_su * 2.0f);
  }
  EXPECT_NEAR(bonds(2).distance, 1.4136f, 5e-4f);
  EXPECT_GT(bonds(2).sigma, 0.0f);
}

// The sucrose model with a bonded chain, written with the cell's uncertainties, is the file
// structure_files/sucrose_written.cif, which gemmi reads as sucrose_written_reference.txt
// (make_cif_fixtures.py): the written file is valid CIF with the published cell, symmetry,
// sites and displacement parameters. KET_UPDATE_GOLDEN=1 rewrites the file after a deliberate
// change of the writer; the script then makes the reference again.
TEST(CIFWriter, WrittenFileIsValidForAnIndependentReader) {
  test::PrepareCIFReading();
  test::CIFReading reading = test::ReadCIFPath(test::StructureFilePath("sucrose.cif"));
  CRYSTAL_PHASE_TYPE& phase = reading.phases(1);
  const ElementList species = GiveSpeciesCodes(phase.atoms);
  BondList bonds;
  ResizeBondArray(bonds, 3);
  const int chain[] = {1, 2, 4};  // O1, C1, O2
  for (int k = 1; k <= 2; ++k) {
    bonds(k).atom1 = chain[k - 1];
    bonds(k).atom2 = chain[k];
  }
  bonds(3).atom1 = 2;
  bonds(3).atom2 = 3;  // C1-H1
  const std::array<float, 6> esd{0.003f, 0.002f, 0.004f, 0.0f, 0.009f, 0.0f};
  const std::string path = test::WriteTemporaryFile("sucrose_written.cif", "");
  ERROR_TYPE status;
  WriteCIFFile(path, std::nullopt, phase.cell.params, phase.atoms, kBanner, phase.spacegroup,
               std::span<const ElementRecord>(species.data(), static_cast<std::size_t>(species.size())),
               "sucrose", kRadiationXray, 1.54056f, &bonds, status, std::span<const float, 6>(esd));
  const std::string written = ReadWhole(path);
  std::filesystem::remove(path);
  const std::string golden_path = test::StructureFilePath("sucrose_written.cif");
  const char* update = std::getenv("KET_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") std::ofstream(golden_path, std::ios::binary) << written;
  EXPECT_EQ(written, ReadWhole(golden_path));

  const test::ReferenceStructure published = test::ReadReference(test::StructureFilePath("sucrose_reference.txt"));
  const test::ReferenceStructure independent =
      test::ReadReference(test::StructureFilePath("sucrose_written_reference.txt"));
  EXPECT_EQ(independent.operators.size(), published.operators.size());
  ASSERT_EQ(independent.sites.size(), published.sites.size());
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(independent.cell[k], published.cell[k], 1e-4f);
  for (std::size_t i = 0; i < published.sites.size(); ++i) {
    const test::ReferenceSite& a = independent.sites[i];
    const test::ReferenceSite& b = published.sites[i];
    SCOPED_TRACE(b.label);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.element, b.element);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyz[k], b.xyz[k], 1e-4f);
    EXPECT_NEAR(a.uiso, b.uiso, 5e-5f);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(a.u[k], b.u[k], 1e-5f);
  }
}

}  // namespace
}  // namespace ket
