#include "core/crystal/permissible_origins.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {
namespace {

constexpr float H = 0.5f, Q = 0.25f, Q3 = 0.75f, T1 = 1.0f / 3.0f, T2 = 2.0f / 3.0f, S1 = 1.0f / 6.0f, S5 = 5.0f / 6.0f;
constexpr float F = 128.0f, P = 256.0f;
using Origins = std::vector<std::array<float, 3>>;

const Origins kEight = {{0, 0, 0}, {H, 0, 0}, {0, H, 0}, {0, 0, H}, {0, H, H}, {H, 0, H}, {H, H, 0}, {H, H, H}};

// What SetPermissibleOrigins reads of a group, and what it should give.
struct Case {
  std::string name;
  int centro, lattice, family, polar;
  int unique = 0;          // axis kept by operator 2 (monoclinic)
  int number = 0;          // space-group number
  int origin11 = 0;        // OriginTranslations(1,1), 1/192 units
  int origin33 = 0;        // OriginTranslations(3,3)
  int rhombohedral = 0;
  Origins origins;
  std::array<float, 3> divisions;
  int computed = 1;
  int hexagonal = 0;
};

void LoadCase(const Case& c) {
  SymmetryData = SYMMETRY_DATA_TYPE();
  SYMMETRY_DATA_TYPE& s = SymmetryData;
  s.Centrosymmetric = c.centro;
  s.LatticeType = c.lattice;
  s.FamilyCode = c.family;
  s.PolarCode = c.polar;
  s.PolarFlags = {c.polar / 100, c.polar / 10 % 10, c.polar % 10};
  s.SpaceGroupNumber = c.number;
  s.OriginTranslations(1, 1) = c.origin11;
  s.OriginTranslations(3, 3) = c.origin33;
  s.RhombohedralAxes = c.rhombohedral;
  for (int i = 1; i <= 3; ++i) s.Rotation(2, i, i) = c.unique == 0 || c.unique == i ? 1 : -1;
}

TEST(PermissibleOriginsTest, TableOfGroups) {
  const Case cases[] = {
      {"P 1", 0, 1, 1, 111, 0, 1, 0, 0, 0, {{F, F, F}}, {F, F, F}},
      {"P -1", 1, 1, 1, 0, 0, 2, 0, 0, 0, kEight, {2, 2, 2}},
      {"P 1 21 1", 0, 1, 2, 10, 2, 4, 0, 0, 0, {{0, P, 0}, {0, P, H}, {H, P, 0}, {H, P, H}}, {2, P, 2}},
      {"P 1 m 1", 0, 1, 2, 101, 2, 6, 0, 0, 0, {{F, 0, F}, {F, H, F}}, {F, 2, F}},
      {"C 1 2/c 1", 1, 4, 2, 0, 2, 15, 0, 0, 0, {{0, 0, 0}, {0, 0, H}, {H, 0, 0}, {H, 0, H}}, {2, 2, 2}},
      {"P 21 21 21", 0, 1, 3, 0, 0, 19, 0, 0, 0, kEight, {2, 2, 2}},
      {"F d d 2", 0, 6, 3, 1, 0, 43, 0, 0, 0, {{0, 0, P}, {Q, Q, P}, {Q3, Q3, P}, {H, H, P}}, {32, 32, P}},
      {"I -4 2 d", 0, 5, 4, 0, 0, 122, 0, 0, 0, {{0, 0, 0}, {0, 0, H}, {H, 0, Q}, {H, 0, Q3}}, {2, 2, 32}},
      {"R 3 (hexagonal axes)", 0, 7, 5, 1, 0, 146, 0, 0, 0, {{0, 0, P}, {T2, T1, P}, {T1, T2, P}}, {32, 32, P}},
      {"R 3 (rhombohedral axes)", 0, 1, 7, 111, 0, 146, 0, 0, 1, {{F, F, F}}, {F, F, F}},
      {"R -3 (rhombohedral axes)", 1, 1, 7, 0, 0, 148, 0, 0, 1, {{0, 0, 0}, {H, H, H}}, {2, 2, 2}},
      {"R -3 (hexagonal axes)", 1, 7, 5, 0, 0, 148, 0, 0, 0,
       {{0, 0, 0}, {0, 0, H}, {T2, T1, T1}, {T2, T1, S5}, {T1, T2, S1}, {T1, T2, T2}}, {32, 32, 32}, 1, 1},
      {"P 31 (thirds)", 0, 1, 5, 1, 0, 144, 128, 0, 0, {{0, 0, F}, {T1, T2, F}, {T2, T1, F}}, {32, 32, F}, 1, 1},
      {"P 63", 0, 1, 5, 1, 0, 173, 0, 0, 0, {{0, 0, P}}, {2, 2, P}, 1, 1},
      {"P 3 2 1 (thirds)", 0, 1, 5, 0, 0, 150, 128, 0, 0,
       {{0, 0, 0}, {0, 0, H}, {T1, T2, 0}, {T1, T2, H}, {T2, T1, 0}, {T2, T1, H}}, {32, 32, 2}, 1, 1},
      {"F 2 3", 0, 6, 6, 0, 0, 196, 0, 0, 0, {{0, 0, 0}, {Q, Q, Q}, {H, H, H}, {Q3, Q3, Q3}}, {32, 32, 32}},
      {"I m -3 m", 1, 5, 6, 0, 0, 229, 0, 0, 0, {{0, 0, 0}}, {2, 2, 2}},
      // No case: the standard half-cell list, not computed.
      {"B 2 2 2", 0, 3, 3, 0, 0, 0, 0, 0, 0,
       {{0, 0, 0}, {0, 0, H}, {0, H, 0}, {0, H, H}, {H, 0, 0}, {H, 0, H}, {H, H, 0}, {H, H, H}}, {2, 2, 2}, 0},
      {"B m m 2", 0, 3, 3, 1, 0, 0, 0, 0, 0, {{0, 0, P}, {0, H, P}, {H, 0, P}, {H, H, P}}, {2, 2, P}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadCase(c);
    SetPermissibleOrigins();
    const ALLOWED_ORIGINS_TYPE& o = AllowedOrigins;
    ASSERT_EQ(o.AllowedOriginCount, static_cast<int>(c.origins.size()));
    for (int e = 1; e <= o.AllowedOriginCount; ++e) {
      EXPECT_EQ(o.AllowedOriginX(e), c.origins[e - 1][0]) << "origin " << e;
      EXPECT_EQ(o.AllowedOriginY(e), c.origins[e - 1][1]) << "origin " << e;
      EXPECT_EQ(o.AllowedOriginZ(e), c.origins[e - 1][2]) << "origin " << e;
    }
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(o.OriginSearchDivisions(i), c.divisions[i - 1]) << "axis " << i;
    EXPECT_EQ(o.AllowedOriginsComputed, c.computed);
    EXPECT_EQ(o.HexagonalOriginFlag, c.hexagonal);
  }
}

TEST(PermissibleOriginsTest, EveryCallRewritesTheWholeList) {
  LoadCase({"P -1", 1, 1, 1, 0, 0, 2, 0, 0, 0, kEight, {2, 2, 2}});
  SetPermissibleOrigins();
  LoadCase({"I m -3 m", 1, 5, 6, 0, 0, 229, 0, 0, 0, {{0, 0, 0}}, {2, 2, 2}});
  SetPermissibleOrigins();
  EXPECT_EQ(AllowedOrigins.AllowedOriginCount, 1);
  for (int e = 1; e <= kMaxAllowedOrigins; ++e) EXPECT_EQ(AllowedOrigins.AllowedOriginX(e), 0.0f);
}

// The same cases from groups set up from their symbols (operators, family, polar axes and origin
// codes as the set-up leaves them).
TEST(PermissibleOriginsTest, GroupsSetUpFromTheirSymbols) {
  struct SymbolCase {
    const char* symbol;
    int count;
    std::array<float, 3> divisions;
    int computed;
  };
  const SymbolCase cases[] = {
      {"p 1", 1, {F, F, F}, 1},         {"p -1", 8, {2, 2, 2}, 1},        {"p 1 21 1", 4, {2, P, 2}, 1},
      {"f d d 2", 4, {32, 32, P}, 1},   {"i -4 2 d", 4, {2, 2, 32}, 1},   {"r 3", 3, {32, 32, P}, 1},
      {"c 1 2/c 1", 4, {2, 2, 2}, 1},   {"p 63", 1, {2, 2, P}, 1},        {"f m -3 m", 2, {2, 2, 2}, 1},
  };
  const std::string saved_path = SpgFilePath;
  SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
  CellRecord cell;
  cell = {10, 10, 10, 90, 90, 90};
  for (const SymbolCase& c : cases) {
    SCOPED_TRACE(c.symbol);
    cell(6) = c.symbol[2] == '6' || c.symbol[0] == 'r' ? 120.0f : 90.0f;
    SetCellFromRecord(cell);
    SymmetryData = SYMMETRY_DATA_TYPE();
    SymmetryData.SpaceGroupSymbol = c.symbol;
    SymmetryData.SpaceGroupSymbol.resize(16, ' ');
    int status = 0;
    SetupSpaceGroup(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(AllowedOrigins.AllowedOriginCount, c.count);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(AllowedOrigins.OriginSearchDivisions(i), c.divisions[i - 1]) << "axis " << i;
    EXPECT_EQ(AllowedOrigins.AllowedOriginsComputed, c.computed);
  }
  SpgFilePath = saved_path;
}

}  // namespace
}  // namespace ket
