#include "core/data/reflection_merge.hpp"

#include <gtest/gtest.h>

#include "core/base/cell_metric.hpp"
#include "core/base/riflessi.hpp"
#include "core/base/riflessi_new.hpp"
#include "core/base/run_parameters.hpp"
#include "core/base/space_group_setup.hpp"
#include "core/data/data_directives.hpp"
#include "core/data/reflection_file.hpp"
#include "core/data/reflection_work_file.hpp"
#include "core/data/unobserved.hpp"
#include "core/data/working_set.hpp"
#include "core/run/run_globals.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

// A data set read and merged in its space group, on the work file.
class ReflectionMergeTest : public ::testing::Test {
 protected:
  void SetUpGroup(const std::string& symbol, std::initializer_list<float> cell) {
    ResetDataDirectiveSettings();
    saved_spg_ = SpgFilePath;
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    CellRecord record;
    int i = 1;
    for (float v : cell) record(i++) = v;
    SetCellFromRecord(record);
    SymmetryData = SYMMETRY_DATA_TYPE();
    SymmetryData.SpaceGroupSymbol = symbol;
    SymmetryData.SpaceGroupSymbol.resize(16, ' ');
    int status = 0;
    SetupSpaceGroup(status);
    ASSERT_EQ(status, 0);
    OpenReflectionWorkFile(status);
    ASSERT_EQ(status, 0);
    ExtendedReflectionCount = 0;
    nrefl = 0;
  }
  void TearDown() override {
    CloseReflectionWorkFile();
    SpgFilePath = saved_spg_;
    ResetDataDirectiveSettings();
    int mode = 2;
    AllocRiflessiNew(mode);
  }
  std::string saved_spg_;
};

// Rint of the merged amplitudes of a real unmerged C2/c data set against an independent
// computation (cctbx merge_equivalents, gaussian weights 1/sigma^2, on the same amplitudes and
// sigmas: F = sqrt(max(I, 0)), sigma(F) = sigma(I)/2 for I < sigma(I), else sigma(I)/(2F); a
// negative I keeps its measured sigma; absent reflections dropped): 5300 reflections kept, 2004
// unique, 1579 groups of two or more, r_int = 0.0200021.
TEST_F(ReflectionMergeTest, RintOfARealDataSetAgreesWithAnIndependentMerge) {
  SetUpGroup("c 1 2/c 1", {13.119483f, 8.526043f, 13.803187f, 90.0f, 116.9028f, 90.0f});
  ReflectionFileName = std::string(KET_SOURCE_DIR) + "/examples/cuoac/cuoac.hkl";
  GenerateUnobservedSetting = -2;
  std::string format = kDefaultReflectionFormat;
  int count = 0;
  int status = 0;
  int unique = 0;
  test::ListingCapture listing;
  ReadAndMergeReflections(format, count, status, unique);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(count, 5300);
  EXPECT_EQ(RejectedCount, 225);
  EXPECT_EQ(NegativeObservations, 171);
  EXPECT_EQ(unique, 2004);
  EXPECT_EQ(DuplicateCount, 5300 - 2004);
  int groups = 0;
  for (int s = 1; s <= 25; ++s) groups += ShellCountTable(1, s);
  EXPECT_EQ(groups, 1579);
  EXPECT_NEAR(MergeRint, 2.00021f, 0.002f);
  EXPECT_EQ(ExtendedReflectionCount, 0);

  // The stored list holds one entry per unique reflection.
  LoadReflectionsFromWorkFile(unique);
  EXPECT_EQ(nrefl, 2004);
  EXPECT_EQ(nrefltot, 2004);
}

}  // namespace
}  // namespace ket
