#include "core/data/space_group_search/space_group_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/text/text.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_groups.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/run/run_state_init.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

TEST(SgSearchTest, ReportFileNameAndEscapedText) {
  EXPECT_EQ(SpgReportNameFor("struct.bin"), "struct_spg.txt");
  EXPECT_EQ(SpgReportNameFor("/data/run.1/sucrose.bin"), "/data/run.1/sucrose_spg.txt");
  EXPECT_EQ(SpgReportNameFor("struct"), "_spg.txt");
  EXPECT_EQ(SpgReportNameFor(".bin"), "_spg.txt");
  EXPECT_EQ(EscapeReportText("h<k & l>0"), "h&#60;k &#38; l&#62;0");
}

class ReadForSearchTest : public test::TempDirTest {};

TEST_F(ReadForSearchTest, ReadsWithoutSymmetryAndRestoresTheOperators) {
  ResetDataDirectiveSettings();
  const std::string saved_spg = SpgFilePath;
  SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
  CellRecord cell;
  for (int i = 1; i <= 3; ++i) cell(i) = 10.0f;
  for (int i = 4; i <= 6; ++i) cell(i) = 90.0f;
  SetCellFromRecord(cell);
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.SpaceGroupSymbol = "p 21 21 21      ";
  int status = 0;
  SetupSpaceGroup(status);
  ASSERT_EQ(SymmetryData.OperatorCount, 4);
  OpenReflectionWorkFile(status);
  // 0 0 1 is absent in the group and -1 2 3 its equivalent of 1 2 3: the search keeps both.
  std::ofstream(Path("data.hkl")) << "   1   2   3   12.50    1.20\n  -1   2   3   11.50    1.20\n"
                                     "   0   0   1    3.00    1.00\n   4   0   0   20.00    2.00\n";
  ReflectionFileName = Path("data.hkl");
  std::string format = kDefaultReflectionFormat;
  int count = 0, copy = 0;
  status = 0;
  {
    test::ListingCapture listing;
    ReadReflectionsForSpaceGroup(format, count, status, copy, 0);
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(copy, 4);
  EXPECT_EQ(nrefl, 4);
  EXPECT_EQ(SymmetryData.OperatorCount, 4);
  EXPECT_EQ(MaxIndex(1), 4);
  EXPECT_FLOAT_EQ(ReadRhoMax, 16.0f / 400.0f);
  CloseReflectionWorkFile();
  SpgFilePath = saved_spg;
  ResetDataDirectiveSettings();
}

// Below ten reflections the determination refuses, naming the file; with a symbol given there is
// nothing to advise.
TEST(SgSearchTest, TooFewReflectionsForTheDetermination) {
  ResetDataDirectiveSettings();
  const std::string saved_name = ReflectionFileName;
  ReflectionFileName = "tiny.hkl";
  test::ListingCapture listing;
  int status = 0;
  CheckSearchReflectionCount(kMinSearchReflections, status);
  EXPECT_EQ(status, 0);
  CheckSearchReflectionCount(kMinSearchReflections - 1, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(MessageText, " Only 9 reflections read from tiny.hkl:\n too few for the space-group determination, which "
                         "needs at least 10. Give the space group.");
  SpaceGroupGiven = 1;
  CheckSearchReflectionCount(0, status);
  EXPECT_EQ(MessageText.substr(MessageText.size() - 12), "at least 10.");
  ReflectionFileName = saved_name;
  ResetDataDirectiveSettings();
}

class DetermineSpaceGroupTest : public test::NormalisationDataTest {
 protected:
  // The merged orthorhombic set as the search finds it after reading.
  void LoadSearchData() {
    LoadDataSet("norm_sh2185.hkl");
    ReadRhoMax = 0.0f;
    for (const test::MergedReflection& r : reflections_) ReadRhoMax = std::max(ReadRhoMax, ReflectionRho(r.h, r.k, r.l));
    SpaceGroupMode = 0;
  }
  float ExpectedCoverage() const {
    const float radius = 2.0f * std::sqrt(ReadRhoMax);
    const float points = 2.0f * std::numbers::pi_v<float> / 3.0f * radius * radius * radius * CellMetric.Volume;
    return std::min(100.0f, 100.0f * static_cast<float>(reflections_.size()) / points);
  }
};

TEST_F(DetermineSpaceGroupTest, XrayDataPrintTheCoverageAndKeepTheFirstClass) {
  LoadSearchData();
  DetermineSpaceGroup();
  EXPECT_EQ(CrystalSystemCode, 4);
  EXPECT_NEAR(SearchResolution, 0.5f / std::sqrt(ReadRhoMax), 1e-6f);
  EXPECT_FLOAT_EQ(SemisphereCoverage, ExpectedCoverage());
  EXPECT_EQ(CoverageThreshold, 50.0f);
  EXPECT_EQ(LaueClassProb(1), 1.0f);
  EXPECT_EQ(LaueClassProb(2), 0.0f);
  EXPECT_EQ(numsysEle, 1);
  EXPECT_EQ(sg_search::EntryLaueClass(2000), 10);
  const std::string listing = Listing();
  EXPECT_TRUE(listing.starts_with("\n Percentage of the semisphere corrisponding\n to the input reflections given: " +
                                  EditF(ExpectedCoverage(), 8, 2) + "\n\n"))
      << listing.substr(0, 200);
  // The one ranking of the cell's system ends with the published group on top.
  EXPECT_NE(listing.find("  Laue Class   :   m m m"), std::string::npos);
  EXPECT_NE(listing.find("SYSTEMATIC ABSENCE EXCEPTIONS"), std::string::npos);
  const int best = static_cast<int>(std::lround(ExtinctionLists(2, 1)) / 100);
  EXPECT_EQ(extinction_groups::GroupNumber(best, 1), 50);  // P 21 21 21
  EXPECT_FALSE(UnitIsOpen(SpgReportUnit));
}

TEST_F(DetermineSpaceGroupTest, ElectronDataWithLittleCoverageTakeEveryClass) {
  LoadSearchData();
  RadiationKind = 2;
  // The same reflections in a cell eight times larger cover an eighth of the half-sphere.
  for (int i = 1; i <= 3; ++i) WorkingCell(i) *= 4.0f;
  SetCellFromRecord(WorkingCell);
  SpaceGroupMode = 15;  // tetragonal, as the user named it
  DetermineSpaceGroup();
  EXPECT_LT(SemisphereCoverage, 5.0f);
  EXPECT_EQ(CoverageThreshold, 10.0f);
  EXPECT_EQ(CrystalSystemCode, 5);
  EXPECT_EQ(LaueClassProb(1), 1.0f);
  EXPECT_EQ(LaueClassProb(2), 1.0f);
}

TEST_F(DetermineSpaceGroupTest, WindowRunsOpenTheReportFile) {
  LoadSearchData();
  GuiSessionState = 1;
  WorkFileNames(1) = Path("sh2185.bin");
  DetermineSpaceGroup();
  EXPECT_EQ(SpgReportFileName, Path("sh2185_spg.txt"));
  ASSERT_TRUE(UnitIsOpen(SpgReportUnit));
  WriteSpgReportLine("<b>" + EscapeReportText("p 21 21 21 <best>") + "</b>");
  UnitClose(SpgReportUnit);
  const std::string report = test::FileBytes(Path("sh2185_spg.txt"));
  EXPECT_NE(report.find("<span foreground=\"red\">    Laue Class:   m m m"), std::string::npos) << report;
  EXPECT_TRUE(report.ends_with("\n<b>p 21 21 21 &#60;best&#62;</b>\n")) << report;
}

// Synthetic tetragonal data (tests/data/make_laue_fixtures.py) through the whole search.
class TetragonalSearchTest : public DetermineSpaceGroupTest {
 protected:
  void LoadTetragonal(const std::string& name) {
    InitSpaceGroupTables();
    FillExtinctionGroupIndex();
    LoadDataSet(name);
    MaxIndex(1) = 6;
    MaxIndex(2) = 6;
    MaxIndex(3) = 8;
    SaveRunParameters();
    ReadRhoMax = 0.0f;
    for (const test::MergedReflection& r : reflections_) ReadRhoMax = std::max(ReadRhoMax, ReflectionRho(r.h, r.k, r.l));
    SpaceGroupMode = 0;
  }
  static std::string BestLaueClass() {
    const int best = static_cast<int>(std::lround(ExtinctionLists(2, 1)) / 100);
    std::string name = LaueClassNames(sg_search::EntryLaueClass(best));
    LeftJustifyText(name);
    return TrimmedText(name);
  }
};

// X-ray data: the twin section, the Laue class from E and one ranking over the classes the E step
// leaves probable; data that agree under the mirrors put 4/m m m first.
TEST_F(TetragonalSearchTest, XrayDataRankTheClassesTheNormalisedIntensitiesAllow) {
  LoadTetragonal("laue_4mmm.hkl");
  DetermineSpaceGroup();
  EXPECT_EQ(CrystalSystemCode, 5);
  EXPECT_GT(LaueClassProb(2), 0.2f);
  const std::string listing = Listing();
  EXPECT_NE(listing.find("*** Laue Class Determination ***"), std::string::npos);
  EXPECT_LT(listing.find("*** Laue Class Determination ***"), listing.find("  Laue Class   :   4/m m m"));
  // Both classes keep a probability, so both are ranked, after the E step.
  const std::size_t low = listing.find("  Laue Class   :   4/m           \n");
  const std::size_t high = listing.find("  Laue Class   :   4/m m m       \n");
  ASSERT_NE(high, std::string::npos) << listing;
  EXPECT_LT(listing.find("*** Laue Class Determination ***"), low);
  EXPECT_LT(low, high);
  EXPECT_GT(sg_search::FomWordCount, 1);
  EXPECT_GT(ExtinctionLists(1, 1), 0.00099f);
}

// Electron data: the R-int step over the settings of the cell, then one ranking per candidate row
// from the last to the first, the lists finished with the last one ranked.
TEST_F(TetragonalSearchTest, ElectronDataRankEveryCandidateSetting) {
  LoadTetragonal("laue_4m.hkl");
  RadiationKind = 2;
  SaveRunParameters();  // the ranking restores the run parameters before each class
  DetermineSpaceGroup();
  EXPECT_EQ(numsysEle, 6);
  EXPECT_EQ(kfin, numsysEle);
  // The system left is that of the first qualifying row, the last one ranked.
  EXPECT_EQ(CrystalSystemCode, static_cast<int>(ProbSys(CurrentSystemRow, 6)));
  EXPECT_FLOAT_EQ(ProbSys(6, 7), 0.125f);  // tetragonal prior 1 / (7 + 1)
  const std::string listing = Listing();
  EXPECT_NE(listing.find("  ****  Space Group Determination Section ****"), std::string::npos);
  int ranked = 0;
  for (std::size_t at = listing.find("  Laue Class   :"); at != std::string::npos; at = listing.find("  Laue Class   :", at + 1))
    ++ranked;
  EXPECT_GT(ranked, 2);
  EXPECT_GT(sg_search::FomWordCount, 1);
  EXPECT_EQ(BestLaueClass(), "4/m") << listing;
}

}  // namespace
}  // namespace ket
