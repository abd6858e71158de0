#include "core/data/space_group_search/laue_agreement.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "core/crystal/cell_metric.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/data/space_group_search/crystal_system_check.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

// Weighted means of two groups and a reflection without equivalents (key 0).
TEST(EquivalentGroupR, WeightedMeansOfTheGroups) {
  Array<float, 2> records(5, 5);
  const float rows[5][3] = {
      {10.0f, 1.0f, 1.0f}, {12.0f, 2.0f, 1.0f}, {7.0f, 1.0f, 0.0f}, {5.0f, 1.0f, 4.0f}, {5.0f, 1.0f, 4.0f}};
  for (int i = 1; i <= 5; ++i) {
    for (int c = 1; c <= 3; ++c) records(c, i) = rows[i - 1][c - 1];
    records(4, i) = static_cast<float>(i);
  }
  // Group 1: M = (10 + 12/4) / 1.25 = 10.4, deviations 0.4 + 1.6; group 4: no deviation.
  EXPECT_NEAR(EquivalentGroupR(records, 5), 100.0f * 2.0f / 32.0f, 1e-4f);
  for (int i = 1; i <= 5; ++i) records(3, i) = 0.0f;
  EXPECT_FLOAT_EQ(EquivalentGroupR(records, 5), -99.99f);
}

TEST(CrystalSystemFromCell, CodesFromTheCellAndItsUncertainties) {
  struct Case {
    CellRecord cell;
    int code;
  };
  const Case cases[] = {
      {{5.0f, 6.0f, 7.0f, 80.0f, 85.0f, 95.0f}, 0},
      {{5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f}, 2},
      {{5.0f, 6.0f, 7.0f, 100.0f, 90.0f, 90.0f}, 1},
      {{5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 110.0f}, 3},
      {{5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f}, 4},
      {{6.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f}, 5},
      {{6.0f, 6.0f, 7.0f, 90.0f, 90.0f, 120.0f}, 6},
      {{6.0f, 6.0f, 6.0f, 90.0f, 90.0f, 90.0f}, 7},
      {{6.0f, 6.0f, 6.0f, 80.0f, 80.0f, 80.0f}, 8},
      // a and b within their uncertainties: tetragonal.
      {{6.0f, 6.01f, 7.0f, 90.0f, 90.0f, 90.0f, 0.02f, 0.02f, 0.02f, 0.01f, 0.01f, 0.01f}, 5},
  };
  const CellRecord saved = WorkingCell;
  for (const Case& c : cases) {
    WorkingCell = c.cell;
    EXPECT_EQ(CrystalSystemFromCell(), c.code) << c.cell(1) << " " << c.cell(2) << " " << c.cell(6);
  }
  WorkingCell = saved;
}

// R between equivalent measurements of a real unmerged monoclinic data set, for 2/m and -1,
// against tests/data/make_norm_laue_agreement.py (cctbx groups of equivalents).
TEST(CompareEquivalentRBySystem, RealDataAgreeWithTheIndependentReference) {
  ResetDataDirectiveSettings();
  const std::string saved_spg = SpgFilePath;
  SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
  SetCellFromRecord(CellRecord{13.119483f, 8.526043f, 13.803187f, 90.0f, 116.9028f, 90.0f});
  ReflectionFileName = std::string(KET_SOURCE_DIR) + "/examples/cuoac/cuoac.hkl";
  int status = 0;
  OpenReflectionWorkFile(status);
  ASSERT_EQ(status, 0);
  ExtendedReflectionCount = 0;
  std::ifstream in(std::string(KET_TEST_DATA) + "/norm_laue_agreement.txt");
  int code2 = 0, code0 = 0;
  float r2 = 0.0f, r0 = 0.0f;
  in >> code2 >> r2 >> code0 >> r0;
  std::string format = kDefaultReflectionFormat;
  int code = 2;
  {
    test::ListingCapture listing;
    CompareEquivalentRBySystem(format, code, status);
  }
  EXPECT_EQ(status, 0);
  ASSERT_EQ(LaueAgreementTable.Count, 2);
  EXPECT_EQ(LaueAgreementTable.ClassCode(1), code2);
  EXPECT_NEAR(LaueAgreementTable.R(1), r2, 0.01f);
  EXPECT_EQ(LaueAgreementTable.ClassCode(2), code0);
  EXPECT_NEAR(LaueAgreementTable.R(2), r0, 0.01f);
  EXPECT_EQ(LaueAgreementTable.R(3), -999.0f);
  EXPECT_EQ(CrystalSystemCode, 0);
  EXPECT_EQ(SymmetryData.SpaceGroupSymbol, "p -1            ");
  EXPECT_EQ(SymmetryData.FullOperatorCountReal, 1.0f);

  CloseReflectionWorkFile();
  int release = 2;
  AllocRiflessi(release);
  AllocRiflessiNew(release);
  SpgFilePath = saved_spg;
  ResetDataDirectiveSettings();
}

}  // namespace
}  // namespace ket
