#include "core/model/operator_text_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

#include "core/base/services/run_values.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

void HoldTexts(std::initializer_list<const char*> texts) {
  OperatorTextList.allocate(static_cast<long>(texts.size()));
  int n = 0;
  for (const char* t : texts) OperatorTextList(++n) = t;
  SymmetryData.OperatorCount = n;
}

struct RowCase {
  const char* second;  // the text of operator 2, operator 1 being x,y,z
  std::array<int, 9> rotation;  // row by row
  std::array<float, 3> translation;
};

TEST(OperatorTextTables, RowsSignsAndTranslations) {
  const RowCase cases[] = {
      {"-x,y+1/2,-z+1/2", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0.0f, 0.5f, 0.5f}},
      {"1/2+x, y, z", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0.5f, 0.0f, 0.0f}},
      {"X-Y,X,Z+0.5", {1, -1, 0, 1, 0, 0, 0, 0, 1}, {0.0f, 0.0f, 0.5f}},
      {"-y-1/4,x+3/4,z-1/4", {0, -1, 0, 1, 0, 0, 0, 0, 1}, {-0.25f, 0.75f, -0.25f}},
      // Without commas the whole text is row 3; rows 1 and 2 stay empty.
      {"-z+1/2", {0, 0, 0, 0, 0, 0, 0, 0, -1}, {0.0f, 0.0f, 0.5f}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.second);
    SymmetryData = SYMMETRY_DATA_TYPE();
    HoldTexts({"x,y,z", c.second});
    int status = 99;
    FillSymOpTablesFromText(status);
    EXPECT_EQ(status, 0);
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) EXPECT_EQ(SymmetryData.Rotation(2, i, j), c.rotation[static_cast<std::size_t>(3 * (i - 1) + j - 1)]);
      EXPECT_FLOAT_EQ(SymmetryData.Translation(2, i), c.translation[static_cast<std::size_t>(i - 1)]);
    }
    EXPECT_EQ(SymmetryData.LatticeType, 1);
    EXPECT_EQ(SymmetryData.FullOperatorCount, 2);
    EXPECT_EQ(LoadedDataStatus(data_flag::kSpaceGroup), 2);
    EXPECT_FALSE(OperatorTextList.allocated());
  }
}

TEST(OperatorTextTables, AFactorBeforeAnAxisIsRefused) {
  HoldTexts({"x,y,z", "2x,y,z"});
  int status = 0;
  FillSymOpTablesFromText(status);
  EXPECT_EQ(status, -1);
}

// One text is not read: the group is P 1 with the identity, whatever the text says.
TEST(OperatorTextTables, ASingleOperatorIsTheIdentity) {
  HoldTexts({"-x,-y,-z"});
  int status = 99;
  FillSymOpTablesFromText(status);
  EXPECT_EQ(status, 0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(SymmetryData.Rotation(1, i, j), i == j ? 1 : 0);
  EXPECT_EQ(SymmetryData.FullOperatorCount, 1);
}

TEST(OperatorTextTables, CentricGroupGetsItsInvertedCopies) {
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.LatticeType = 4;
  SymmetryData.LatticeMultiplicity = 2.0f;
  SymmetryData.Centrosymmetric = 1;
  HoldTexts({"x,y,z", "-x,y,-z+1/2"});
  int status = 99;
  FillSymOpTablesFromText(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SymmetryData.FullOperatorCount, 8);
  EXPECT_EQ(SymmetryData.Rotation(3, 1, 1), -1);
  EXPECT_EQ(SymmetryData.Rotation(4, 2, 2), -1);
  EXPECT_FLOAT_EQ(SymmetryData.Translation(4, 3), -0.5f);
  EXPECT_EQ(SymmetryData.CompactRotation(1, 3, 2), -3);
}

// With a positive print level every operator read is listed with its matrix rows.
TEST(OperatorTextTables, PrintLevelListsTheOperatorsRead) {
  test::ListingCapture listing;
  ASSERT_TRUE(listing.opened());
  DiagnosticLevel = 1;
  HoldTexts({"x,y,z", "-x, y+1/2, -z+1/2"});
  int status = 99;
  FillSymOpTablesFromText(status);
  EXPECT_EQ(listing.Text(),
            "  1)  x,y,z\n"
            "   1   0   0       0.000\n"
            "   0   1   0       0.000\n"
            "   0   0   1       0.000\n"
            "\n"
            "  2)  -x, y+1/2, -z+1/2\n"
            "  -1   0   0       0.000\n"
            "   0   1   0       0.500\n"
            "   0   0  -1       0.500\n"
            "\n");
}

}  // namespace
}  // namespace ket
