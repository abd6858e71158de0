#include "core/model/geometry/geometry_driver.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/hydrogen_arrays.hpp"
#include "core/model/geometry/distances_angles.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

class GeometryDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseCell({10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
    // A 4 x 4 grid of atoms 0.5 A apart in the plane z = 0.5, with s.u.s.
    AllocAtomi(0);
    EnsureAtomCapacity(16);
    for (int k = 0; k < 16; ++k) {
      const int atom = k + 1;
      AtomLabelText(atom) = "C" + std::to_string(atom);
      AtomSite(1, atom) = 0.3f + 0.05f * static_cast<float>(k % 4);
      AtomSite(2, atom) = 0.3f + 0.05f * static_cast<float>(k / 4);
      AtomSite(3, atom) = 0.5f;
      for (int i = 1; i <= 3; ++i) AtomSiteEsd(i, atom) = 0.0002f;
    }
  }
  void TearDown() override {
    UnitClose(kGeometryTableUnit);
    UnitClose(kGeometryCifUnit);
  }
  // The instruction lines, ended by "end" as the job writes them, run through the driver.
  std::vector<std::string> Run(const std::vector<std::string>& instructions, int& status) {
    int iostat = 0;
    OpenUnit(kGeometryInstructionUnit, "", 1, 1, iostat);
    for (const std::string& line : instructions) UnitWriteLine(kGeometryInstructionUnit, line);
    UnitWriteLine(kGeometryInstructionUnit, "end");
    UnitRewind(kGeometryInstructionUnit);
    const auto lines = test::CaptureListing([&] { RunDistancesAngles(kGeometryRunLines, status); });
    UnitClose(kGeometryInstructionUnit);
    return lines;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
};

const std::string kRefused = " Warning! (DunaGeom) Give correct information!";

TEST_F(GeometryDriver, EachCommandConsumesTheSelection) {
  int status = -5;
  const auto lines = Run({"atom c1 c2 c6 c7 c11", "pqm grid the grid plane", "dpa", "plan grid", "dpa"}, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(GeometryPlaneTable.Count, 1);
  EXPECT_EQ(TrimmedText(GeometryPlaneTable.Description(1)), "the grid plane");
  // "dpa" right after "pqm" has neither atoms nor a plane slot; after "plan" it still has no atoms.
  EXPECT_EQ(Count(lines, kRefused), 2);
  EXPECT_EQ(lines.front(), " " + std::string(78, '-'));
  EXPECT_EQ(lines.back(), " " + std::string(78, '-'));
}

TEST_F(GeometryDriver, PlaneSlotsCapitalsAndUnknownNames) {
  int status = 0;
  const auto lines = Run({"ATOM C1 C2 C5", "P3P A", "atom c1 c2 c5", "p3p b", "atom c1 c6 c3", "p3p c",
                          "plan a", "plan b", "plan c", "app", "plan nosuch"},
                         status);
  ASSERT_EQ(GeometryPlaneTable.Count, 3);
  // The third name replaces the second: the angle is between planes a and c.
  EXPECT_EQ(Count(lines, " The angle between the two planes:"), 1);
  EXPECT_EQ(GeometryPlaneTable.Selected(2), 0);  // consumed by "app"
  EXPECT_EQ(Count(lines, " Warning! (DunaGeom) ier:    0"), 1);
  // All three planes are the grid plane. "c1 c6 c3" on one line enters in atom order, c1 c3 c6,
  // which turns the same way round as a: the normals agree.
  const std::string angle = GeometryResultText.substr(0, GeometryResultText.find('\0'));
  EXPECT_NEAR(std::stof(angle), 0.0f, 0.1f);
}

TEST_F(GeometryDriver, AngleLimitsFromTheLine) {
  int status = 0;
  const auto lines = Run({"atom c1 c2 c5", "ANGL 0.4"}, status);
  EXPECT_EQ(Count(lines, " Angles around atoms in the limits     0.400     1.700"), 1);
  EXPECT_EQ(Count(lines, "Angles around C1     (there are 2 atoms in the limits)"), 1);
}

TEST_F(GeometryDriver, PointBetweenTwoAtoms) {
  AtomSite(1, 2) = AtomSite(1, 1) + 0.15f;  // c2 1.5 A from c1 along a
  int status = 0;
  auto lines = Run({"atom c1 c2", "calc 0.5", "atom c1 c2 c3", "calc 0.5", "atom c1 c1", "calc 0.5"}, status);
  EXPECT_EQ(Count(lines, " (having a distance :     1.500)"), 1);
  EXPECT_EQ(Count(lines, " P(x,y,z) :    0.3500    0.3000    0.5000"), 1);
  // Three atoms, and an atom with itself (no direction), are refused.
  EXPECT_EQ(Count(lines, kRefused), 2);
}

TEST_F(GeometryDriver, SavedDistancesPrintAsATableInBlocks) {
  int status = 0;
  const auto lines = Run({"save", "atom", "dist 0.1 3", "tabl"}, status);
  EXPECT_EQ(Count(lines, " Table   . Bond lengths (A) with e.s.d.'s in parentheses"), 1);
  // 120 distances two to a line: a block of 50 lines, then the 10 lines that remain.
  EXPECT_EQ(Count(lines, "          continuing.........."), 1);
  EXPECT_EQ(lines.back(), " " + std::string(78, '-'));
  // The end of the job prints a table left open, and "abor" does not.
  auto ended = Run({"save", "atom", "dist 0.1 0.6"}, status);
  EXPECT_EQ(Count(ended, " Table   . Bond lengths (A) with e.s.d.'s in parentheses"), 1);
  auto aborted = Run({"save", "atom", "dist 0.1 0.6", "abort"}, status);
  EXPECT_EQ(Count(aborted, " Table   . Bond lengths (A) with e.s.d.'s in parentheses"), 0);
  EXPECT_NE(aborted.back(), " " + std::string(78, '-'));
}

TEST_F(GeometryDriver, PreparingOnlyReadsNothing) {
  CentreSelection(3) = 1;
  geometry::AtomSelection.Count = 2;
  int status = 5;
  const auto lines = test::CaptureListing([&] { RunDistancesAngles(kGeometryPrepareOnly, status); });
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(CentreSelection(3), 0);
  EXPECT_EQ(geometry::AtomSelection.Count, 0);
  // The work arrays stay allocated for the caller's own listings.
  EXPECT_TRUE(HydroCode.allocated());
}

TEST_F(GeometryDriver, CifLoopsGoToTheStructuresCifFileOnly) {
  const auto dir = std::filesystem::temp_directory_path() / ("ket_geom_job_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  WorkFileNames(1) = FitText((dir / "struct.bin").string(), kWorkFileNameLength);
  int status = 0;
  Run({"cif", "atom c1 c2", "dist"}, status);
  EXPECT_EQ(status, 0);
  UnitClose(kGeometryCifUnit);
  std::ifstream in(dir / "struct.cif");
  std::vector<std::string> cif;
  for (std::string line; std::getline(in, line);) cif.push_back(line);
  ASSERT_FALSE(cif.empty());
  EXPECT_EQ(cif.back(), "C1    C2      0.500(3)   .    .   yes");
  // A file of that name that this run did not write is left alone.
  WorkFileNames(1) = FitText((dir / "other.bin").string(), kWorkFileNameLength);
  { std::ofstream((dir / "other.cif").string()) << "data_imported\n"; }
  const auto lines = Run({"cif", "atom c1 c2", "dist"}, status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(lines.back(), " geom error:" + EditI(status, 5));
  std::ifstream other(dir / "other.cif");
  std::string first;
  std::getline(other, first);
  EXPECT_EQ(first, "data_imported");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ket
