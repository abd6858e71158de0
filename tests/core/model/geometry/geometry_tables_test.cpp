#include "core/model/geometry/geometry_tables.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/blocks/atomi.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

class GeometryTables : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocAtomi(0);
    EnsureAtomCapacity(4);
    ASSERT_EQ(OpenGeometryTable(), 0);
  }
  void TearDown() override { UnitClose(kGeometryTableUnit); }
  void Labels(const std::vector<std::string>& labels) {
    for (std::size_t k = 0; k < labels.size(); ++k) AtomLabelText(static_cast<int>(k) + 1) = labels[k];
  }
  // The CIF lines that WriteGeometryTables writes with the CIF output on.
  std::vector<std::string> CifLines() {
    const auto path = std::filesystem::temp_directory_path() / ("ket_geom_cif_" + std::to_string(getpid()) + ".cif");
    UnitOpenSpec how;
    how.status = "replace";
    UnitOpen(kGeometryCifUnit, path.string(), how);
    CifGeometryOutput = 1;
    const auto listing = test::CaptureListing(WriteGeometryTables);
    EXPECT_TRUE(listing.empty());
    UnitClose(kGeometryCifUnit);
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(path);
    return lines;
  }
};

TEST_F(GeometryTables, LongDistanceSetSplitsIntoBlocksOfFiftyLines) {
  Labels({"C1", "C2", "O1", "N1"});
  GeometryJobSettings.TableOptions(1) = 2;
  // An empty set is read past; the next one prints.
  BeginGeometryTableSet(kDistanceSet);
  EndGeometryTableSet(kDistanceSet, 0);
  BeginGeometryTableSet(kDistanceSet);
  for (int k = 0; k < 120; ++k) WriteGeometryTableRecord(1, 2, 2, 1.5f + 0.001f * k, 0.002f, kPublishBlank);
  EndGeometryTableSet(kDistanceSet, 120);
  const auto lines = test::CaptureListing(WriteGeometryTables);
  ASSERT_EQ(lines.size(), 4u + 50u + 3u + 10u);
  EXPECT_EQ(lines[0], " " + std::string(78, '-'));
  EXPECT_EQ(lines[2], " Table   . Bond lengths (A) with e.s.d.'s in parentheses");
  EXPECT_EQ(lines[4], "C1 - C2     1.500(2)                      C1 - C2     1.501(2)");
  EXPECT_EQ(lines[55], "          continuing..........");
  EXPECT_EQ(lines.back(), "C1 - C2     1.618(2)                      C1 - C2     1.619(2)");
  EXPECT_EQ(GeometryTableSetCount, 0);
}

TEST_F(GeometryTables, AngleEntriesPerLineFollowTheLabelWidth) {
  struct Case {
    const char* label;
    std::size_t lines;
  };
  for (const Case& c : {Case{"ABCDEFG", 1}, Case{"ABCDEFGH", 2}}) {
    ASSERT_EQ(OpenGeometryTable(), 0);
    Labels({c.label, c.label, c.label});
    BeginGeometryTableSet(kAngleSet);
    WriteGeometryTableRecord(1, 2, 3, 109.5f, 0.1f, kPublishBlank);
    WriteGeometryTableRecord(3, 2, 1, 120.25f, 0.0f, kPublishBlank);
    EndGeometryTableSet(kAngleSet, 2);
    const auto lines = test::CaptureListing(WriteGeometryTables);
    ASSERT_EQ(lines.size(), 4u + c.lines) << c.label;
    // A single entry on its line keeps its value whole.
    EXPECT_NE(lines[4].find("109.5(1)"), std::string::npos) << lines[4];
  }
}

TEST_F(GeometryTables, CifLoopsOneEntryPerLine) {
  Labels({"C1", "O1", "H1"});
  BeginGeometryTableSet(kDistanceSet);
  WriteGeometryTableRecord(1, 2, 2, 1.4321f, 0.0012f, kPublishYes);
  WriteGeometryTableRecord(2, 3, 3, 0.84f, 0.0f, kPublishNo);
  EndGeometryTableSet(kDistanceSet, 2);
  const auto lines = CifLines();
  const std::vector<std::string> expected = {"  ",
                                             "  ",
                                             "loop_",
                                             "_geom_bond_atom_site_label_1",
                                             "_geom_bond_atom_site_label_2",
                                             "_geom_bond_distance",
                                             "_geom_bond_site_symmetry_1",
                                             "_geom_bond_site_symmetry_2",
                                             "_geom_bond_publ_flag",
                                             "C1   O1     1.432(1)   .    .   yes",
                                             "O1   H1     0.840     .    .    no"};
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace ket
