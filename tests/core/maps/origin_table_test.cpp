#include "core/maps/origin_table.hpp"

#include <gtest/gtest.h>

#include "core/crystal/permissible_origins.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {
namespace {

TEST(OriginTableTest, PolarAxesFloatAndOthersTakeHalves) {
  SymmetryData = SYMMETRY_DATA_TYPE();
  AllowedOrigins = ALLOWED_ORIGINS_TYPE();
  SymmetryData.PolarFlags = {0, 1, 0};
  BuildHalfCellOriginTable();
  ASSERT_EQ(AllowedOrigins.AllowedOriginCount, 4);
  const float expected[4][3] = {{0, 256, 0}, {0, 256, 0.5f}, {0.5f, 256, 0}, {0.5f, 256, 0.5f}};
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(AllowedOrigins.AllowedOriginX(e), expected[e - 1][0]);
    EXPECT_EQ(AllowedOrigins.AllowedOriginY(e), expected[e - 1][1]);
    EXPECT_EQ(AllowedOrigins.AllowedOriginZ(e), expected[e - 1][2]);
  }
  // The floating mark covers eight entries of the polar axis, whatever the count.
  EXPECT_EQ(AllowedOrigins.AllowedOriginY(8), 256.0f);

  // All axes polar: one entry. Entries are appended after the count present on entry.
  SymmetryData.PolarFlags = {1, 1, 1};
  AllowedOrigins.AllowedOriginCount = 0;
  BuildHalfCellOriginTable();
  EXPECT_EQ(AllowedOrigins.AllowedOriginCount, 1);
  EXPECT_EQ(AllowedOrigins.AllowedOriginZ(1), 256.0f);
  SymmetryData.PolarFlags = {0, 0, 0};
  BuildHalfCellOriginTable();
  EXPECT_EQ(AllowedOrigins.AllowedOriginCount, 9);
  EXPECT_EQ(AllowedOrigins.AllowedOriginX(1), 0.0f);  // cleared
  EXPECT_EQ(AllowedOrigins.AllowedOriginZ(3), 0.5f);  // second new entry (0, 0, 1/2)

  // A full list takes no more.
  AllowedOrigins.AllowedOriginCount = 30;
  BuildHalfCellOriginTable();
  EXPECT_EQ(AllowedOrigins.AllowedOriginCount, kMaxAllowedOrigins);
}

}  // namespace
}  // namespace ket
