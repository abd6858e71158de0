#include "core/data/reflections/unobserved.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/services/bridge.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class SearchGridTest : public ::testing::Test {
 protected:
  // The group and cell, an empty work file and no reflection measured.
  void SetUpGroup(const std::string& symbol, const CellRecord& cell) {
    CloseReflectionWorkFile();
    ResetDataDirectiveSettings();
    test::SetUpGroup(symbol, cell);
    int status = 0;
    OpenReflectionWorkFile(status);
    ASSERT_EQ(status, 0);
    nrefl = 0;
  }
  void TearDown() override {
    CloseReflectionWorkFile();
    ReleaseIndexGrid();
    ResetDataDirectiveSettings();
    MaxIndex = FixedArray<int, 3>();
  }
  struct Counts {
    FixedArray<int, 4, 25> shells;
    int unmeasured = 0;
  };
  Counts Walk(float rho_limit) {
    CheckUnobservedReflections(rho_limit, -99.0f);
    return {ShellCountTable, unobserved::UnobservedCount};
  }
};

// The search walks the box of its resolution sphere, not the whole box of the index limits: the
// same unmeasured reflections are found in the same shells, in every family of groups, with a
// grid that the sphere sizes (and that still holds the measured box).
TEST_F(SearchGridTest, TheSphereBoxFindsWhatTheWholeBoxFinds) {
  struct Case {
    const char* symbol;
    CellRecord cell;
  };
  const Case cases[] = {
      {"p 1", {7.1f, 8.3f, 9.2f, 78.0f, 84.0f, 96.0f}},
      {"p 1 21/c 1", {7.7f, 8.7f, 10.8f, 90.0f, 102.9f, 90.0f}},
      {"p 6/m", {9.0f, 9.0f, 6.0f, 90.0f, 90.0f, 120.0f}},
      {"p m -3 m", {5.5592f, 5.5592f, 5.5592f, 90.0f, 90.0f, 90.0f}},
  };
  const float d = 0.9f;
  const float rho = 0.25f / (d * d);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    SetUpGroup(c.symbol, c.cell);
    MaxIndex = {40, 40, 40};
    AllocateIndexGrid();
    const Counts whole = Walk(rho);
    ReleaseIndexGrid();
    int status = 0;
    AllocateSearchGrid({3, 2, 30}, rho, false, status);
    ASSERT_EQ(status, 0);
    EXPECT_LT(unobserved::GridBox(1), 40);
    EXPECT_LT(unobserved::GridBox(2), 40);
    EXPECT_EQ(unobserved::GridBox(3), 30);
    const Counts sphere = Walk(rho);
    EXPECT_GT(whole.unmeasured, 0);
    EXPECT_EQ(sphere.unmeasured, whole.unmeasured);
    EXPECT_TRUE(sphere.shells == whole.shells);
    ReleaseIndexGrid();
  }
}

// Indices that the packed codes cannot hold, and grids or generated lists beyond the memory
// budget, end with an error box instead of overflowing or eating the memory.
TEST_F(SearchGridTest, ImpossibleSpheresAndBoxesAreRefused) {
  test::ListingCapture listing;
  SetUpGroup("p 1", {1000.0f, 5.0f, 2.0f, 10.0f, 90.0f, 90.0f});
  MaxIndex = {2000, 5, 5};
  int status = 0;
  AllocateSearchGrid({10, 5, 5}, 1.0f, false, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(MessageText,
            " The cell and the resolution of 0.500 Angstrom give indices up to 2000,\n beyond the range of the program "
            "(-512 to 512).");

  // A 70 Angstrom P 1 cell to 0.5 Angstrom: a grid of 44 MB, but 5.7 million reflections to
  // generate.
  SetUpGroup("p 1", {70.0f, 70.0f, 70.0f, 90.0f, 90.0f, 90.0f});
  MaxIndex = {140, 140, 140};
  status = 0;
  AllocateSearchGrid({10, 10, 10}, 1.0f, true, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(MessageText.find(" Generating the unmeasured reflections to 0.500 Angstrom would take "), std::string::npos)
      << MessageText;
  EXPECT_EQ(HklIndexGrid.allocated(), false);

  // The merging grid of the measured indices: 512 along each axis is 2 GB.
  for (const auto& [box, refused] : {std::pair{FixedArray<int, 3>{512, 512, 512}, true},
                                     std::pair{FixedArray<int, 3>{400, 400, 400}, false}}) {
    MaxIndex = box;
    status = 0;
    CheckIndexGridBudget(status);
    EXPECT_EQ(status, refused ? -1 : 0) << box(1);
  }
  EXPECT_EQ(MessageText,
            " The reflections read reach indices up to 512 512 512:\n their index grid would take 2055 MB, beyond the "
            "budget of 1024 MB. Check the indices in the reflection file and the cell.");
}

}  // namespace
}  // namespace ket
