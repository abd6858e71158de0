#include "core/data/sg_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/base/fortran_format.hpp"
#include "core/base/io_units.hpp"
#include "core/data/laue_tables.hpp"
#include "core/data/reflection_file.hpp"
#include "core/data/reflection_work_file.hpp"
#include "core/data/unique_reflections.hpp"
#include "core/run/bridge.hpp"
#include "core/run/run_state_init.hpp"
#include "tests/core/data/normalisation_test_support.hpp"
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

class DetermineSpaceGroupTest : public test::NormalisationDataTest {
 protected:
  void TearDown() override {
    GuiSessionState = 0;
    SpaceGroupMode = 0;
    test::NormalisationDataTest::TearDown();
  }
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
  EXPECT_EQ(Listing(), "\n Percentage of the semisphere corrisponding\n to the input reflections given: " +
                           EditF(ExpectedCoverage(), 8, 2) + "\n\n");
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
  EXPECT_EQ(test::FileBytes(Path("sh2185_spg.txt")), "<b>p 21 21 21 &#60;best&#62;</b>\n");
}

}  // namespace
}  // namespace ket
