#include "core/files/structure_export.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/services/run_values.hpp"
#include "core/base/text/text.hpp"
#include "core/files/cif_reader.hpp"
#include "core/files/files_uncalled.hpp"
#include "core/files/structure_import.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/files/model_structure_factors.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/bonds/bond_orders.hpp"
#include "core/model/crystal_data.hpp"
#include "tests/core/files/structure_file_fixtures.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class StructureExport : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LoadStructureFileTables();
    FillBondLengthTable();
    dir_ = fs::temp_directory_path() / ("ket_export_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    StructureBaseName = "sucrose";
    int status = -1;
    ImportStructureFile(test::kStructureFiles + "sucrose.cif", 0, atoms_, bonds_, true, status);
    ASSERT_EQ(status, 0);
  }
  void TearDown() override {
    setenv("PATH", path_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // A ray tracer of our own on PATH: it writes its arguments, one a line, to args.txt.
  void InstallRayTracer() {
    const fs::path tracer = dir_ / "bin" / "povray";
    std::ofstream(tracer) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir_ / "args.txt").string()
                          << "\"\n";
    fs::permissions(tracer, fs::perms::owner_all);
    setenv("PATH", (dir_ / "bin").string().c_str(), 1);
  }
  std::string Export(const std::string& name, int type = 0) {
    test::ListingCapture listing;
    ExportStructureFile(name, atoms_, &bonds_, type, std::nullopt, true);
    return listing.Text();
  }
  fs::path dir_;
  std::string path_;
  AtomArray atoms_;
  BondList bonds_;
};

// The scene's name reaches the tracer as one argument, whatever it holds: no shell reads it.
TEST_F(StructureExport, RayTracerGetsTheSceneNameAsOneArgument) {
  InstallRayTracer();
  for (const std::string base : {"scene.pov", "my scene; touch hacked.pov"}) {
    const std::string scene = (dir_ / base).string();
    const std::string listing = Export(scene);
    int child = 0;
    ASSERT_GT(wait(&child), 0) << listing;
    EXPECT_TRUE(fs::exists(scene));
    EXPECT_EQ(Lines(test::TempFile::ReadAll((dir_ / "args.txt").string())),
              (std::vector<std::string>{"+P", "+W800", "+H600", "+I" + scene}));
  }
  EXPECT_FALSE(fs::exists(dir_ / "hacked.pov"));
  EXPECT_FALSE(fs::exists("hacked.pov"));
}

// Without the tracer the scene is still written, and the missing program is reported.
TEST_F(StructureExport, MissingRayTracerIsReported) {
  setenv("PATH", (dir_ / "bin").string().c_str(), 1);
  const std::string scene = (dir_ / "scene.pov").string();
  const std::string listing = Export(scene);
  EXPECT_TRUE(fs::exists(scene));
  EXPECT_NE(listing.find("could not be started"), std::string::npos) << listing;
}

// Types without a writer, and writers that cannot open their file, report and write nothing.
TEST_F(StructureExport, RefusedExportsWriteNothing) {
  struct Case {
    std::string name;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"model.mol2", "Unknown file format. File"}, {"model.log", "Unknown file format. File"},
      {"model.out", "Unknown file format. File"},  {"model", "Unknown file format. File"},
      {"no_dir/model.xyz", "Cannot open:"},        {"no_dir/model.cif", "Cannot open:"},
  };
  for (const Case& c : cases) {
    const std::string name = (dir_ / c.name).string();
    const std::string listing = Export(name);
    EXPECT_NE(listing.find(c.message), std::string::npos) << c.name << "\n" << listing;
    EXPECT_FALSE(fs::exists(name)) << c.name;
  }
}

// A CIF written without a space group carries the current one, and reads back as the same model.
TEST_F(StructureExport, CIFExportReadsBack) {
  const std::string name = (dir_ / "sucrose_out.cif").string();
  const std::string listing = Export(name);
  ASSERT_TRUE(fs::exists(name)) << listing;
  test::OpenedFile file(name);
  CrystalPhaseVector phases;
  ErrorStatusVector statuses;
  int count = 0;
  const std::array<float, 6> cell{};
  ReadCIFStructures(file.unit(), phases, count, false, cell, statuses);
  ASSERT_EQ(count, 1);
  EXPECT_FALSE(statuses(1).error) << statuses(1).message;
  EXPECT_EQ(phases(1).spacegroup.number, 4);
  ASSERT_EQ(phases(1).atoms.size(), atoms_.size());
  for (long i = 1; i <= atoms_.size(); ++i) {
    EXPECT_EQ(TrimmedText(phases(1).atoms(i).label), TrimmedText(atoms_(i).label));
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(phases(1).atoms(i).xyz[j], atoms_(i).xyz[j], 1e-4f);
  }
}

// The summary of the imported model, and of no atoms: the volume per atom then comes from the
// cell content, and there is no R factor.
TEST_F(StructureExport, ModelSummary) {
  const std::string name = (dir_ / "summary.txt").string();
  PrintModelSummary(name, summary_mode::kSummary, {}, atoms_, bonds_);
  const std::vector<std::string> lines = Lines(test::TempFile::ReadAll(name));
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Name                : sucrose");
  EXPECT_EQ(lines[1], "Cell Lengths        : a 7.71600 b 8.66400 c 10.81200");
  EXPECT_EQ(lines[2], "Cell Angles         : alpha 90.00000 beta 102.98200 gamma 90.00000");
  EXPECT_EQ(lines[3].substr(0, 22), "Space Group         : ");
  EXPECT_NE(lines[3].find("(noncentrosymmetric)"), std::string::npos);
  const std::vector<std::string> tail(lines.end() - 4, lines.end());
  EXPECT_EQ(tail[0].substr(0, 22), "Cell Volume         : ");
  EXPECT_EQ(tail[1], "Cell Content        : H 44 C 24 O 22 ");
  EXPECT_EQ(tail[3], "R-Factor            : .00");  // F0.2: the shortest field

  const ModelSummaryRecord empty = ComputeModelSummary(AtomArray(), 1);
  EXPECT_NEAR(empty.volumePerAtom, empty.volume / 46.0f, 1e-3f);  // 24 C + 22 O
  EXPECT_EQ(empty.rFactor, 0.0f);
  EXPECT_EQ(empty.operatorCount, 2);
}

// R = 100 sum |Fo - k Fc| / sum Fo with k = sum Fo / sum Fc: observed amplitudes proportional to
// the model's give 0; Fo = (Fc1, 0) gives 200 Fc2 / (Fc1 + Fc2).
TEST_F(StructureExport, SummaryRFactor) {
  SummaryReflections.allocate(2);
  SummaryReflections(1).h = 1;
  SummaryReflections(2).k = 1;
  SummaryReflections(2).l = 1;
  ModelStructureFactors(SummaryReflections, atoms_);
  const float fc1 = SummaryReflections(1).fCalc;
  const float fc2 = SummaryReflections(2).fCalc;
  ASSERT_GT(fc1, 0.0f);
  ASSERT_GT(fc2, 0.0f);
  nrefl = 2;
  SummaryReflections(1).fObs = 2.0f * fc1;
  SummaryReflections(2).fObs = 2.0f * fc2;
  EXPECT_NEAR(ComputeModelSummary(atoms_, 1).rFactor, 0.0f, 1e-3f);
  SummaryReflections(1).fObs = fc1;
  SummaryReflections(2).fObs = 0.0f;
  EXPECT_NEAR(ComputeModelSummary(atoms_, 1).rFactor, 200.0f * fc2 / (fc1 + fc2), 1e-2f);
}

// The bond-order check lists exactly the bonds whose known order the assignment does not give.
TEST_F(StructureExport, BondOrderCheck) {
  const fs::path here = fs::current_path();
  fs::current_path(dir_);
  BondList known = bonds_;
  AssignBondOrders(atoms_, known);
  CheckBondOrderAssignment(atoms_, known);
  const std::string agree = test::TempFile::ReadAll("result_bond.txt");
  known(1).order = 3;
  CheckBondOrderAssignment(atoms_, known);
  const std::vector<std::string> wrong = Lines(test::TempFile::ReadAll("result_bond.txt"));
  fs::current_path(here);
  EXPECT_EQ(agree, "No errors in the bond order!\n");
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_EQ(wrong[0].substr(0, 18), "legame sbagliato: ");
  EXPECT_NE(wrong[0].find(" -> ordine corretto=3"), std::string::npos) << wrong[0];
}

// By extension alone: a name without a known type is refused silently, the arrays untouched.
TEST_F(StructureExport, ImportByExtension) {
  int status = 0;
  test::ListingCapture listing;
  ImportStructureByExtension((dir_ / "notes.txt").string(), atoms_, bonds_, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(atoms_.size(), 45);
  EXPECT_EQ(listing.Text(), "");
}

}  // namespace
}  // namespace ket
