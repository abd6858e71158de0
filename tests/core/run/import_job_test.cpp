#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/core/robustness/limited_run.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(KET_SOURCE_DIR) / "examples" / "geometry";
const fs::path kStructureFiles = fs::path(KET_TEST_DATA) / "structure_files";

// A scratch directory of its own per test; the parameter is not used.
class ImportRun : public test::ScratchCase<int> {};

// The bundled example: a published CIF imported headless, then distances, angles and contacts.
TEST_F(ImportRun, GeometryOfAnImportedCIF) {
  for (const char* name : {"geometry.ket", "sucrose.cif"}) fs::copy(kExample / name, dir_ / name);
  const test::ChildEnd end = test::RunProgram(dir_, {"geometry.ket"});
  const std::string listing = test::Slurp(dir_ / "geometry.out");
  ASSERT_TRUE(end.exited) << end.Describe();
  EXPECT_EQ(end.exit_status, 0) << end.output << listing;
  EXPECT_NE(end.output.find("ends OK"), std::string::npos) << end.output;
  // A bond of the published model (1.4135(4) A in the CIF's own geometry loop).
  EXPECT_NE(listing.find(" O1   - C1                        0.4862  0.5798  0.3001   1.4135(4)"), std::string::npos)
      << listing;
  EXPECT_NE(test::Slurp(dir_ / "geometry.cif").find("_geom_contact_distance"), std::string::npos);
}

// Files the import does not take end the run in error with the reason in the listing.
TEST_F(ImportRun, RefusedFilesEndTheRunInError) {
  struct Case {
    std::string file;
    std::vector<std::string> message;
  };
  const std::vector<Case> cases = {
      {"5i55.cif", {"Problems reading a CIF file: no structure found!"}},  // an mmCIF: no small-molecule sites
      {"progesterone.sdf", {"File:progesterone.sdf", "Unrecognized file type"}},
  };
  for (const Case& c : cases) {
    fs::copy(kStructureFiles / c.file, dir_ / c.file, fs::copy_options::overwrite_existing);
    std::ofstream(dir_ / "refused.ket") << "%structure refused\n%nowindow\n%import " << c.file << "\n%geometry\n atom\n%end\n";
    const test::ChildEnd end = test::RunProgram(dir_, {"refused.ket"});
    const std::string listing = test::Slurp(dir_ / "refused.out");
    ASSERT_TRUE(end.exited) << end.Describe();
    EXPECT_EQ(end.exit_status, 1) << c.file << "\n" << listing;
    for (const std::string& line : c.message) EXPECT_NE(listing.find(line), std::string::npos) << listing;
    EXPECT_EQ(listing.find("Geometry  calculations"), std::string::npos) << c.file;
  }
}

}  // namespace
}  // namespace ket
