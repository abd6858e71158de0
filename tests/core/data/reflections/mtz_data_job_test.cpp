#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/crystal/element_table.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/data_job.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/data/reflections/starting_mtz.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/run_values.hpp"
#include "core/run/run_state_init.hpp"
#include "tests/core/data/reflections/data_job_test_support.hpp"
#include "tests/core/data/reflections/mtz_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class MtzDataJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XenFilePath = std::string(KET_FILES_DIR) + "/Ket.xen";
    ReadElementTable(XenFilePath);
    // The data job writes the starting file of protein data next to the structure's files.
    test::UseBaseName(dir_.File("pep"));
  }
  std::string Run(const std::vector<std::string>& lines, int& status) {
    test::QueueDataJob(lines);
    test::ListingCapture listing;
    status = 0;
    ReadDataJob(status);
    return listing.Text();
  }
  test::MtzState state_;
  test::ScratchDirectory dir_;
};

// Real files: a small-molecule subset, the protein native amplitudes of the bundled example (one
// of four datasets, 18 columns) and merged protein intensities (a copy cut to 3 A).
struct SameDataCase {
  const char* name;
  std::string mtz;
  const char* labels;      // after "lab"
  const char* kind;        // "fobs" or "fosq" for the reflection file
  const char* cell_group;  // the file's cell and group as directives
  const char* content;
  int records;  // with an observation
};

TEST_F(MtzDataJobTest, MtzAndHklInputGiveTheSameSummaries) {
  const SameDataCase cases[] = {
      {"5e5z", test::kMtz5e5z, "H K L FP SIGFP", "fobs", "cell 9.643 9.609 19.029 90 101.224 90\nspac p 1 21 1",
       "cont c 40 h 60 n 10 o 12", 403},  // 441 records, 38 without amplitude
      {"rnase", std::string(KET_SOURCE_DIR) + "/examples/rnase/rnase25_Nat_Derivs.mtz", "H K L FNAT SIGFNAT", "fobs",
       "cell 64.897 78.323 38.792 90 90 90\nspac p 21 21 21", "cont c 3720 n 976 o 1232 s 24 h 6144", 7228},
      {"gamma", std::string(KET_TEST_DATA) + "/mtz/gamma_native_3A.mtz", "H K L Iplus SIGIplus", "fosq",
       "cell 34.0887 54.8162 68.0108 90 90 90\nspac p 21 21 21", "cont c 2692 n 760 o 780 s 20 h 4288", 2779},
  };
  for (const SameDataCase& c : cases) {
    SCOPED_TRACE(c.name);
    int status = 0;
    const std::string mtz_listing = Run({"mtz " + c.mtz, std::string("lab ") + c.labels, c.content}, status);
    EXPECT_GE(status, 0) << mtz_listing;
    EXPECT_EQ(nrefl, c.records);

    // The same observations as a reflection file with the file's cell and group.
    const std::string hkl = dir_.File("pep.hkl");
    {
      std::ofstream out(hkl);
      MtzFileColumns.FileName = c.mtz;
      for (int i = 1; i <= kMtzColumnSlots; ++i) MtzColumnLabels(i).clear();
      std::istringstream words(c.labels);
      int count = 0;
      for (std::string word; words >> word;) MtzColumnLabels(++count) = word;
      MtzLabelsPreset = 1;
      CellRecord cell;
      int known = 1, symmetry = 1, open_status = 0;
      OpenMTZInput(1, cell, known, symmetry, open_status);
      OpenMTZInput(2, cell, known, symmetry, open_status);
      while (true) {
        int missing = 0, h = 0, k = 0, l = 0;
        bool end = false;
        ReadMTZReflection(missing, h, k, l, end);
        if (end) break;
        if (missing == 0)
          out << FormatText("(3I4,2F16.5)", {h, k, l, MtzSelectedValues(1), MtzSelectedValues(2)}) << "\n";
      }
      OpenMTZInput(3, cell, known, symmetry, open_status);
    }
    DirectivePath.clear();  // "mtz" left the MTZ file's directory there
    std::vector<std::string> lines;
    std::istringstream cell_group(c.cell_group);
    for (std::string line; std::getline(cell_group, line);) lines.push_back(line);
    for (std::string line :
         {std::string(c.kind), std::string("form (3i4,2f16.5)"), "refl " + hkl, std::string(c.content)})
      lines.push_back(line);
    const std::string hkl_listing = Run(lines, status);
    EXPECT_GE(status, 0) << hkl_listing;
    EXPECT_EQ(nrefl, c.records);
    auto summary = [](const std::string& text) {
      const std::size_t from = text.find("input Fobs");
      const std::size_t to = text.find("% of completeness up to");
      return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from, to - from);
    };
    EXPECT_FALSE(summary(mtz_listing).empty());
    EXPECT_EQ(summary(mtz_listing), summary(hkl_listing));
    DirectivePath.clear();
  }
}

// The starting MTZ file written after the data job on the protein example: the library and gemmi
// read it back with the example's cell, group and, for every measured reflection, its F and SIGF.
TEST_F(MtzDataJobTest, StartingFileOfRealDataReadsBackWithTheInputValues) {
  const std::string source = std::string(KET_SOURCE_DIR) + "/examples/rnase/rnase25_Nat_Derivs.mtz";
  int status = 0;
  const std::string listing =
      Run({"mtz " + source, "lab H K L FNAT SIGFNAT", "cont c 3720 n 976 o 1232 s 24 h 6144"}, status);
  ASSERT_GE(status, 0) << listing;
  ASSERT_EQ(nrefl, 7228);
  test::UseBaseName(dir_.File("rnase"));
  const int capacity = nreflDim;
  nreflDim = nrefl;  // the measured reflections only, as the data job writes them
  WriteStartMTZMain(0, status);
  nreflDim = capacity;
  ASSERT_EQ(status, 0) << MessageText;
  const std::string written = dir_.File("rnase_start.mtz");

  // Our own reader: header and rows as written.
  for (int i = 1; i <= kMtzColumnSlots; ++i) MtzColumnLabels(i).clear();
  const char* labels[6] = {"H", "K", "L", "F", "SIGF", "FreeR_flag"};
  for (int i = 1; i <= 6; ++i) MtzColumnLabels(i) = labels[i - 1];
  MtzLabelsPreset = 1;
  MtzFileColumns.FileName = written;
  SymmetryData.SpaceGroupNumber = 0;
  CellRecord cell;
  int known = 0, symmetry = 0, open_status = 0;
  SpaceGroupGiven = 0;
  OpenMTZInput(1, cell, known, symmetry, open_status);
  OpenMTZInput(2, cell, known, symmetry, open_status);
  ASSERT_EQ(open_status, 0) << MessageText;
  EXPECT_EQ(MtzFileColumns.ReflectionCount, 7228);
  EXPECT_EQ(SymmetryData.SpaceGroupNumber, 19);
  const float expected_cell[6] = {64.897f, 78.323f, 38.792f, 90.0f, 90.0f, 90.0f};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(cell(i), expected_cell[i - 1], 1e-3f) << i;
  int rows = 0;
  for (int j = 1;; ++j) {
    int missing = 0, h = 0, k = 0, l = 0;
    bool end = false;
    ReadMTZReflection(missing, h, k, l, end);
    if (end) break;
    ++rows;
    ASSERT_LE(j, nrefl);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(std::vector<int>({h, k, l}),
              std::vector<int>({MillerIndices(1, j), MillerIndices(2, j), MillerIndices(3, j)}));
    EXPECT_FLOAT_EQ(MtzSelectedValues(1), Fobs(j));
    EXPECT_FLOAT_EQ(MtzSelectedValues(2), SigmaFobs(j));
    EXPECT_GE(MtzSelectedValues(3), 0.0f);
    EXPECT_LE(MtzSelectedValues(3), 19.0f);
  }
  OpenMTZInput(3, cell, known, symmetry, open_status);
  EXPECT_EQ(rows, 7228);

  // gemmi: the same header, and the input file's own F and SIGF at every written index (a zero F
  // has no usable sigma: the reading gives it 1).
  if (!test::GemmiAvailable()) GTEST_SKIP() << "gemmi not installed";
  const std::string script = dir_.File("compare.py");
  std::ofstream(script)
      << "import gemmi,sys\n"
         "a=gemmi.read_mtz_file(sys.argv[1]); b=gemmi.read_mtz_file(sys.argv[2])\n"
         "print(a.spacegroup.xhm(), ' '.join('%.3f'%x for x in a.cell.parameters))\n"
         "print(' '.join(c.label+':'+c.type for c in a.columns))\n"
         "f=dict(zip(map(tuple,b.make_miller_array()),zip(b.column_with_label('FNAT'),"
         "b.column_with_label('SIGFNAT'))))\n"
         "bad=[h for h,x,s in zip(map(tuple,a.make_miller_array()),a.column_with_label('F'),"
         "a.column_with_label('SIGF')) if abs(f[h][0]-x)>1e-3*max(1,x) or (x>0 and abs(f[h][1]-s)>1e-3*max(1,s))]\n"
         "print(a.nreflections, len(bad), bad[:5])\n";
  const std::string out = dir_.File("compare.txt");
  const int rc = std::system(
      ("/usr/bin/python3 '" + script + "' '" + written + "' '" + source + "' > '" + out + "' 2>&1").c_str());
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(rc, 0) << text;
  EXPECT_EQ(text,
            "P 21 21 21 64.897 78.323 38.792 90.000 90.000 90.000\n"
            "H:H K:H L:H F:F SIGF:Q FreeR_flag:I\n"
            "7228 0 []\n");
}

// "addm" adds a second file's reflections whatever the order of the two directives: here the
// intensities of the same file, all of them already present as amplitudes.
TEST_F(MtzDataJobTest, AStartingFileThatCannotBeWrittenEndsTheJobInError) {
  std::filesystem::create_directory(dir_.File("pep_start.mtz"));
  const std::string source = std::string(KET_SOURCE_DIR) + "/examples/rnase/rnase25_Nat_Derivs.mtz";
  int status = 0;
  Run({"mtz " + source, "lab H K L FNAT SIGFNAT", "cont c 3720 n 976 o 1232 s 24 h 6144"}, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(MessageText.find("pep_start.mtz"), std::string::npos) << MessageText;
}

TEST_F(MtzDataJobTest, AddedFileAfterThePrimaryOne) {
  int status = 0;
  const std::string listing = Run({"addm " + test::kMtz5e5z, "addl H K L I SIGI", "mtz " + test::kMtz5e5z,
                                   "lab H K L FP SIGFP", "cont c 40 h 60 n 10 o 12"},
                                  status);
  EXPECT_GE(status, 0) << listing;
  EXPECT_EQ(AddedReflectionCount, 0);
  EXPECT_NE(listing.find("403  independent input reflections"), std::string::npos) << listing;
}

// A row far beyond the rest of the data is refused by its row, as a line of a reflection file is.
TEST_F(MtzDataJobTest, ARowFarBeyondTheRestIsRefusedByItsRow) {
  ASSERT_EQ(test::UseGroupAndCell("p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f}), 0);
  std::vector<std::vector<float>> rows;
  for (int h = 1; h <= 9; ++h) rows.push_back({static_cast<float>(h), 0.0f, 0.0f, 10.0f, 1.0f});
  rows.insert(rows.begin() + 4, {40.0f, 0.0f, 0.0f, 10.0f, 1.0f});
  const std::string mtz = dir_.File("stray.mtz");
  ASSERT_EQ(test::WriteMtzTable(mtz, {"H", "K", "L", "F", "SIGF"}, "HHHFQ", rows), 0);
  ResetDataDirectiveSettings();
  int status = 0;
  const std::string listing = Run({"mtz " + mtz, "lab H K L F SIGF", "cont c 10"}, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(MessageText.substr(0, MessageText.find('(')),
            " Row 5 of MTZ file " + mtz +
                ": a reflection at d = 0.250 Angstrom, whose 1/d is more than 4 times the median of the data ")
      << listing;
}

// The cell of an MTZ file is checked as a cell line is: a flat one ends the job before any
// reflection is read.
// The cell records of a written file rewritten with a cell of the given angles: the writer itself
// refuses a flat cell, so the damage is done to the file afterwards.
void RewriteCellRecords(const std::string& mtz, const std::string& angles) {
  std::ifstream in(mtz, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  for (const std::string kind : {"CELL ", "DCELL "}) {
    for (std::size_t at = bytes.find(kind); at != std::string::npos; at = bytes.find(kind, at + 80)) {
      if (at % 4 != 0) continue;  // header records start on a word
      std::string record = kind == "CELL " ? "CELL 10 10 10 " + angles : bytes.substr(at, 16) + " 10 10 10 " + angles;
      record.resize(80, ' ');
      bytes.replace(at, 80, record);
    }
  }
  std::ofstream(mtz, std::ios::binary) << bytes;
}

TEST_F(MtzDataJobTest, AFileWithoutACellIsRefused) {
  ASSERT_EQ(test::UseGroupAndCell("p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f}), 0);
  const std::string mtz = dir_.File("flat.mtz");
  ASSERT_EQ(test::WriteMtzTable(mtz, {"H", "K", "L", "F", "SIGF"}, "HHHFQ", {{1, 0, 0, 10.0f, 1.0f}}), 0);
  RewriteCellRecords(mtz, "120 120 120");
  ResetDataDirectiveSettings();
  int status = 0;
  const std::string listing = Run({"mtz " + mtz, "lab H K L F SIGF", "cont c 10"}, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(MessageText.find("cell"), std::string::npos) << MessageText;
  EXPECT_EQ(listing.find("independent input reflections"), std::string::npos) << listing;
}

}  // namespace
}  // namespace ket
