#include "core/data/reflections/data_job.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/crystal/element_table.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/data/normalisation/cell_content_input.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/data/space_group_search/space_group_choice.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/run_values.hpp"
#include "core/run/run_state_init.hpp"
#include "tests/core/data/reflections/data_job_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class DataJobTest : public test::DataJobFixture {
 protected:
  DataJobTest() : DataJobFixture("cuoac.bin") {}
};

TEST_F(DataJobTest, ARealDataSetIsReadMergedAndNormalised) {
  Queue({"cell 13.119483 8.526043 13.803187 90 116.9028 90", "spac c 1 2/c 1", "cont c 32 h 64 o 40 cu 8", "fosq",
         "refl " + std::string(KET_SOURCE_DIR) + "/examples/cuoac/cuoac.hkl", "omit", "rint 0.1"});
  test::ListingCapture listing;
  int status = 0;
  ReadDataJob(status);
  EXPECT_GE(status, 0) << listing.Text();
  EXPECT_EQ(nrefl, 2004);
  EXPECT_NEAR(MergeRint, 2.00021f, 0.002f);
  EXPECT_EQ(SpeciesCount, 4);
  EXPECT_GT(OverallScale, 0.0f);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "cuoac_omit.txt"));
  EXPECT_EQ(JobList.line_total, 7);
  const std::string out = listing.Text();
  // The group's report before the content; the Wilson plot's legend carries B and the scale.
  EXPECT_LT(out.find(" Space group (centrosymmetric)"), out.find("Unit cell contents"));
  EXPECT_NE(out.find("*           b(iso) =" + EditF(OverallB, 12, 5) + " *"), std::string::npos) << out;
  EXPECT_NE(out.find("*            scale =" + EditF(OverallScale, 12, 5) + " *"), std::string::npos);
  EXPECT_NE(out.find("           Angstrom       Number      Rint\n"), std::string::npos);
}

// Without a cell content the scale and B come from the estimate of density modification and the
// normalised amplitudes are 0.
TEST_F(DataJobTest, DataWithoutContentAreScaledByTheExpectedIntensities) {
  LoadedDataStatus(data_flag::kCellContent) = 0;
  SpeciesCount = 0;
  Queue({"cell 13.119483 8.526043 13.803187 90 116.9028 90", "spac c 1 2/c 1", "fosq",
         "refl " + std::string(KET_SOURCE_DIR) + "/examples/cuoac/cuoac.hkl"});
  test::ListingCapture listing;
  int status = 0;
  ReadDataJob(status);
  ASSERT_GE(status, 0) << listing.Text();
  const std::string out = listing.Text();
  EXPECT_NE(out.find(" Warning : unit cell content not supplied."), std::string::npos);
  EXPECT_NE(out.find("\n B factor and scale calculated as " + EditF(OverallB, 8, 3) + EditF(OverallScale, 9, 5) + "\n"),
            std::string::npos)
      << out;
  EXPECT_GT(OverallScale, 0.0f);
  EXPECT_EQ(Eobs(1), 0.0f);
  EXPECT_EQ(StoredE(nrefl), 0.0f);
}

// While a scan list exists each data job is one pass and records the group, scale and B it gave.
// A data job with the space-group search reads its reflections without generating unmeasured
// ones: the count that an earlier data job generated must not be taken for its own.
TEST_F(DataJobTest, ASecondDataJobDoesNotInheritTheGeneratedReflections) {
  ExtendedReflectionCount = 500;
  Queue({"cell 10.5086 20.9035 20.5072 90 94.13 90", "spacegroup auto",
         "content C 136 H 96 O 16 F 144 Al 4 Ga 4", "wavelength mo",
         "reflections " + std::string(KET_SOURCE_DIR) + "/examples/alga/alga.hkl", "fosq"});
  test::ListingCapture listing;
  int status = 0;
  ReadDataJob(status);
  EXPECT_GE(status, 0) << listing.Text();
}

TEST_F(DataJobTest, ScanPassesAreRecorded) {
  const int saved_count = SpaceGroupScanCount;
  SpaceGroupScanCount = 2;
  SpaceGroupScanPass = 0;
  SpaceGroupScanRecords.clear();
  Queue({"cell 13.119483 8.526043 13.803187 90 116.9028 90", "spac c 1 2/c 1", "cont c 32 h 64 o 40 cu 8", "fosq",
         "refl " + std::string(KET_SOURCE_DIR) + "/examples/cuoac/cuoac.hkl"});
  test::ListingCapture listing;
  int status = 0;
  ReadDataJob(status);
  SpaceGroupScanCount = saved_count;
  ASSERT_EQ(SpaceGroupScanPass, 1);
  ASSERT_EQ(SpaceGroupScanRecords.size(), 1u);
  EXPECT_EQ(SpaceGroupScanRecords[0].SpaceGroupNumber, 15);
  EXPECT_EQ(SpaceGroupScanRecords[0].Scale, OverallScale);
  EXPECT_EQ(SpaceGroupScanRecords[0].OverallB, OverallB);
  SpaceGroupScanPass = 0;
  SpaceGroupScanRecords.clear();
}

// Amplitudes with phases in P-1: "phas" writes the known-phase files, and the RATNFG line reports
// the scale.
TEST_F(DataJobTest, KnownPhasesGiveThePhaseFilesAndTheScaleLine) {
  std::string text;
  for (int h = 0; h <= 3; ++h)
    for (int k = -3; k <= 3; ++k)
      for (int l = -3; l <= 3; ++l) {
        if (h == 0 && (k < 0 || (k == 0 && l <= 0))) continue;
        const float f = 10.0f + static_cast<float>((7 * h + 3 * k + 5 * l + 40) % 23);
        text += FormatText("(3I4,2F8.2,F8.1)", {h, k, l, f, 1.0f + 0.05f * static_cast<float>(h), (h + k) % 2 == 0 ? 0.0f : 180.0f}) + "\n";
      }
  const auto file = dir_ / "phased.hkl";
  std::ofstream(file) << text;
  Queue({"cell 6 7 8 90 90 90", "spac p -1", "cont c 4 o 2", "fobs", "form (3i4,2f8.2,f8.1)k", "phas",
         "refl " + file.string()});
  test::ListingCapture listing;
  int status = 0;
  ReadDataJob(status);
  ASSERT_GE(status, 0) << MessageText;
  std::ifstream hkp(dir_ / "cuoac.hkp");
  std::string first;
  std::getline(hkp, first);
  EXPECT_EQ(first.size(), 57u);  // 3I4 and three of the 4F15.3 fields
  EXPECT_TRUE(std::filesystem::exists(dir_ / "cuoac.fc"));
  const std::string out = listing.Text();
  EXPECT_NE(out.find(" Known phases stored (MTZ format) in file:"), std::string::npos);
  EXPECT_NE(out.find("RATNFG  ; "), std::string::npos);
}

TEST_F(DataJobTest, RefusalsBeforeReading) {
  const std::string refl = "refl " + std::string(KET_SOURCE_DIR) + "/examples/cuoac/cuoac.hkl";
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"cell 10 10 10 90 90 90", "spac auto", "fosq", refl},
       "Unit cell content is mandatory if Space Group Symbol has not been supplied."},
      {{"cell 10 10 10 90 90 90", "spac p 1", "mtz x.mtz"}, "Error opening MTZ file x.mtz"},
  };
  for (const auto& [lines, message] : cases) {
    LoadedDataStatus(data_flag::kCellContent) = 0;
    EntriesRead = 0;
    Queue(lines);
    test::ListingCapture listing;
    int status = 0;
    ReadDataJob(status);
    EXPECT_EQ(status, -1) << message;
    EXPECT_EQ(MessageText, message);
    // Without a symbol the directive check compares the equivalents of the file per crystal
    // system, which reads it; the data themselves are not read.
    if (std::string(message).starts_with("Unit cell content")) {
      EXPECT_GT(EntriesRead, 0);
    } else {
      EXPECT_EQ(EntriesRead, 0);
    }
  }
}

// Reflection files once taken without a word: lines cut short and a sigma "nan" crashed the
// statistics of the normalised amplitudes, a foreign line became the reflection 12 34 56 and set
// the resolution of the data.
TEST_F(DataJobTest, BadReflectionFilesAreNamedByTheirLine) {
  const std::string data = std::string(KET_TEST_DATA) + "/bad_input/";
  const std::vector<std::string> cssncl3{"cell 5.5592 5.5592 5.5592 90 90 90", "spacegroup P m -3 m",
                                         "content Cs 1 Sn 1 Cl 3", "wavelength mo", "fosq"};
  std::vector<std::string> lines = cssncl3;
  lines.push_back("reflections " + data + "nan_sigma.hkl");
  Queue(lines);
  test::ListingCapture listing;
  int status = 0;
  ReadDataJob(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(MessageText,
            " Line 1 of file " + data + "nan_sigma.hkl: the record ends before its l (format (3i4,2f8.2))");

  lines = cssncl3;
  lines.push_back("reflections " + data + "foreign_line.hkl");
  Queue(lines);
  status = 0;
  ReadDataJob(status);
  // The reflection 12 34 56 (d = 0.0835 Angstrom) would have set the resolution of the data alone,
  // and the merging would have walked an index box of 56 along each axis.
  EXPECT_EQ(status, -1);
  EXPECT_NE(listing.Text().find(" *** Warning: lines of " + data +
                                "foreign_line.hkl that do not fit the columns of the format (3i4,2f8.2): 1 (the "
                                "first is line 4); read as they stand\n"),
            std::string::npos);
  EXPECT_EQ(MessageText, " Line 4 of file " + data +
                             "foreign_line.hkl: a reflection at d = 0.0835 Angstrom, whose 1/d is more than 4 times "
                             "the median of the data (half of them lie within d = 0.968 Angstrom): it would set the "
                             "resolution of the data on its own.\n Check its indices against the format and the "
                             "cell, or leave it out with a resolution limit (the data directive resm).");
}

}  // namespace
}  // namespace ket
