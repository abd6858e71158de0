#include "core/data/space_group_search/laue_tables.hpp"

#include <gtest/gtest.h>

#include <array>

#include "core/crystal/cell_metric.hpp"
#include "core/data/reflections/data_directives.hpp"

namespace ket {
namespace {

// Applies operator op of the tables to (h, k, l) as a column vector.
std::array<int, 3> Apply(int op, int h, int k, int l) {
  std::array<int, 3> out{};
  for (int i = 1; i <= 3; ++i)
    out[i - 1] = LaueRotations(op, i, 1) * h + LaueRotations(op, i, 2) * k + LaueRotations(op, i, 3) * l;
  return out;
}

TEST(LaueTablesTest, SettingsCarryTheirClassesAndOperators) {
  CrystalSystemCode = laue_setting::kHexagonal;
  SetupLaueClassTables();
  EXPECT_EQ(LaueClassCount, 5);
  EXPECT_EQ(LaueClassSymbol(5), " P  6/m m m     ");
  EXPECT_EQ(LaueOpFirst(5), 4);
  EXPECT_EQ(LaueOpLast(5), 12);
  const std::array<int, 5> orders = {3, 6, 6, 6, 12};
  for (int q = 1; q <= 5; ++q) EXPECT_EQ(LaueOpCount(q), orders[q - 1]);
  EXPECT_EQ(Apply(2, 1, 2, 3), (std::array<int, 3>{2, -3, 3}));    // (k, -h-k, l)
  EXPECT_EQ(Apply(12, 1, 2, 3), (std::array<int, 3>{3, -1, 3}));   // (h+k, -h, l)
  EXPECT_EQ(LaueOpIndex(6, 3), 9);
  EXPECT_EQ(LaueOpIndex(7, 4), 0);

  CrystalSystemCode = laue_setting::kRhombohedral;
  SetupLaueClassTables();
  EXPECT_EQ(LaueClassCount, 2);
  EXPECT_EQ(LaueClassSymbol(2), " P  -3 m 1      ");

  CrystalSystemCode = laue_setting::kTetragonalB;
  SetupLaueClassTables();
  EXPECT_EQ(LaueClassSymbol(1), " P  4/m         ");
  EXPECT_EQ(Apply(3, 1, 2, 3), (std::array<int, 3>{-3, 2, 1}));  // (-l, k, h)

  CrystalSystemCode = laue_setting::kCubic;
  SetupLaueClassTables();
  EXPECT_EQ(Apply(24, 1, 2, 3), (std::array<int, 3>{-3, -2, -1}));
  // Every operator is a proper rotation.
  for (int op = 1; op <= 24; ++op) {
    int det = 0;
    for (int j = 1; j <= 3; ++j) {
      const int a = j % 3 + 1, b = (j + 1) % 3 + 1;
      det += LaueRotations(op, 1, j) * (LaueRotations(op, 2, a) * LaueRotations(op, 3, b) -
                                        LaueRotations(op, 2, b) * LaueRotations(op, 3, a));
    }
    EXPECT_EQ(det, 1) << op;
  }

  // Triclinic writes only its own symbol and operator 1.
  CrystalSystemCode = 0;
  SetupLaueClassTables();
  EXPECT_EQ(LaueClassCount, 1);
  EXPECT_EQ(LaueClassSymbol(1), " P  -1          ");
  EXPECT_EQ(LaueClassSymbol(2), " P  m -3 m      ");
}

TEST(LaueTablesTest, CodeConversionsAtTheBoundaries) {
  const std::array<int, 11> system_of_setting = {0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8};
  for (int s = 0; s <= 10; ++s) EXPECT_EQ(CrystalSystemOfSetting(s), system_of_setting[s]);
  for (int c = 0; c <= 8; ++c) EXPECT_EQ(CrystalSystemOfSetting(SettingOfCrystalSystem(c)), c);
  const std::array<int, 7> system_of_family = {0, 2, 4, 5, 6, 7, 8};
  for (int f = 1; f <= 7; ++f) EXPECT_EQ(CrystalSystemOfFamily(f), system_of_family[f - 1]);
  EXPECT_EQ(CrystalSystemOfFamily(0), -1);
}

TEST(LaueTablesTest, CrystalSystemFromTheCell) {
  struct Case {
    std::array<float, 12> cell;
    int expected;
  };
  const std::array<Case, 8> cases = {{
      {{10, 10, 10, 90, 90, 90, 0, 0, 0, 0, 0, 0}, 7},
      {{5, 5, 12, 90, 90, 120, 0, 0, 0, 0, 0, 0}, 6},
      {{5, 5.3f, 12, 90, 90, 120, 0, 0, 0, 0, 0, 0}, 6},
      {{7, 7, 7, 80, 80, 80, 0, 0, 0, 0, 0, 0}, 8},
      {{6, 7, 8, 90.03f, 90, 90, 0.001f, 0.001f, 0.001f, 0.01f, 0.01f, 0.01f}, 1},
      {{6, 7, 8, 100, 100, 100, 0, 0, 0, 0, 0, 0}, 4},
      {{6, 6, 8, 90, 90, 90, 0, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f}, 5},
      {{6, 7, 8, 90, 101, 90, 0, 0, 0, 0, 0, 0}, 2},
  }};
  SpaceGroupMode = 0;
  for (const Case& c : cases) {
    for (int i = 1; i <= 12; ++i) WorkingCell(i) = c.cell[static_cast<std::size_t>(i - 1)];
    CrystalSystemFromCell(1, 0);
    EXPECT_EQ(CrystalSystemCode, c.expected) << c.cell[0] << " " << c.cell[3];
  }
  // The crystal system the user named wins over the cell (cubic cell, tetragonal asked).
  SpaceGroupMode = 15;
  CrystalSystemFromCell(1, 0);
  EXPECT_EQ(CrystalSystemCode, 5);
  EXPECT_EQ(LaueClassCount, 2);
  EXPECT_EQ(LaueClassSymbol(2), " P  4/m m m     ");
  // Reuse keeps the code and loads its tables.
  SpaceGroupMode = 0;
  CrystalSystemCode = 6;
  CrystalSystemFromCell(1, 1);
  EXPECT_EQ(CrystalSystemCode, 6);
  EXPECT_EQ(LaueClassCount, 5);
}

}  // namespace
}  // namespace ket
