#include "core/crystal/cell_constraints.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/core/crystal/space_group_record_test_support.hpp"

namespace ket {
namespace {

using testing_support::CapturedLines;
using testing_support::MakeGroup;

CellConstants Cell(std::array<float, 6> v) {
  CellConstants c;
  for (int i = 1; i <= 6; ++i) c(i) = v[static_cast<std::size_t>(i - 1)];
  return c;
}

std::array<float, 6> Values(const CellConstants& c) { return {c(1), c(2), c(3), c(4), c(5), c(6)}; }

TEST(ApplyCellConstraints, BySystem) {
  struct Case {
    int system;
    std::array<float, 6> in, out;
  };
  const Case cases[] = {
      {1, {5, 6, 7, 80, 85, 95}, {5, 6, 7, 80, 85, 95}},
      {3, {5, 6, 7, 80, 85, 95}, {5, 6, 7, 90, 90, 90}},
      {4, {5, 6, 7, 80, 85, 95}, {5, 5, 7, 90, 90, 90}},
      {6, {0, 4, 7, 0, 0, 0}, {4, 4, 7, 90, 90, 120}},
      {7, {5, 6, 7, 80, 85, 95}, {5, 5, 5, 90, 90, 90}},
      {9, {5, 6, 7, 80, 85, 95}, {5, 6, 7, 80, 85, 95}},
      // Trigonal: the given values decide between hexagonal and rhombohedral axes.
      {5, {5, 5, 10, 90, 90, 120}, {5, 5, 10, 90, 90, 120}},
      {5, {5, 5, 5, 80, 80, 80}, {5, 5, 5, 80, 80, 80}},
      {5, {5, 0, 7, 0, 0, 0}, {5, 5, 7, 90, 90, 120}},
      {5, {5, 0, 0, 80, 0, 0}, {5, 5, 5, 80, 80, 80}},
      {5, {5, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}},
      {5, {5, 5.2f, 9, 90, 90, 120}, {5, 5.2f, 9, 90, 90, 120}},
      // Monoclinic without operators: the first positive angle decides.
      {2, {5, 6, 7, 0, 100, 0}, {5, 6, 7, 90, 100, 90}},
  };
  for (const Case& c : cases) {
    CellConstants cell = Cell(c.in);
    ApplyCellConstraintsBySystem(c.system, cell);
    EXPECT_EQ(Values(cell), c.out) << "system " << c.system << " a " << c.in[0] << " alpha " << c.in[3];
  }
}

TEST(ApplyCellConstraints, MonoclinicUniqueAxisFromSecondOperator) {
  SPACEG_TYPE b = MakeGroup(3, "P 1 2 1", "P 2y", "P", 0, {"x,y,z", "-x,y,-z"});
  CellConstants cell = Cell({5, 6, 7, 80, 100, 95});
  ApplyCellConstraints(b, cell);
  EXPECT_EQ(Values(cell), (std::array<float, 6>{5, 6, 7, 90, 100, 90}));
  SPACEG_TYPE c = MakeGroup(3, "P 1 1 2", "P 2", "P", 0, {"x,y,z", "-x,-y,z"});
  cell = Cell({5, 6, 7, 80, 100, 95});
  ApplyCellConstraints(c, cell);
  EXPECT_EQ(Values(cell), (std::array<float, 6>{5, 6, 7, 90, 90, 95}));
  FixedArray<int, 6> codes;
  int status = -1;
  CellConstraintCodes(c, cell, codes, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), (std::vector<int>{0, 0, 0, -90, -90, 0}));
}

TEST(CellConstraintCodes, BySystem) {
  struct Case {
    int system;
    std::array<float, 6> cell;
    std::vector<int> codes;
    int status;
  };
  const Case cases[] = {
      {1, {5, 6, 7, 80, 85, 95}, {0, 0, 0, 0, 0, 0}, 0},
      {3, {5, 6, 7, 90, 90, 90}, {0, 0, 0, -90, -90, -90}, 0},
      {4, {5, 5, 7, 90, 90, 90}, {0, -1, 0, -90, -90, -90}, 0},
      {5, {5, 5, 9, 90, 90, 120}, {0, -1, 0, -90, -90, -120}, 0},
      {5, {5, 5, 5, 80, 80, 80}, {0, -1, -1, 0, -1, -1}, 0},
      {5, {5, 5.2f, 9, 90, 90, 120}, {0, 0, 0, 0, 0, 0}, 1},
      {6, {5, 5, 9, 90, 90, 120}, {0, -1, 0, -90, -90, -120}, 0},
      {7, {5, 5, 5, 90, 90, 90}, {0, -1, -1, -90, -90, -90}, 0},
      {2, {5, 6, 7, 90, 100.5f, 90.005f}, {0, 0, 0, -90, 0, -90}, 0},
      {0, {5, 6, 7, 90, 90, 90}, {7, 7, 7, 7, 7, 7}, 0},
  };
  for (const Case& c : cases) {
    SPACEG_TYPE g;
    g.crystalSystem = c.system;
    g.defined = false;
    FixedArray<int, 6> codes;
    codes.fill(7);
    int status = -1;
    CellConstraintCodes(g, Cell(c.cell), codes, status);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), c.codes) << "system " << c.system;
    EXPECT_EQ(status, c.status) << "system " << c.system;
  }
}

TEST(CellTests, HexagonalAndRhombohedral) {
  EXPECT_TRUE(CellIsHexagonal(Cell({5, 5, 9, 90, 90, 120}), 0.01f));
  EXPECT_FALSE(CellIsHexagonal(Cell({5, 5, 5, 80, 80, 80}), 0.01f));
  EXPECT_TRUE(CellHasEqualAxesAndAngles(Cell({5, 5, 5, 80, 80, 80}), 0.01f));
  EXPECT_FALSE(CellHasEqualAxesAndAngles(Cell({5, 5, 9, 90, 90, 120}), 0.01f));
}

TEST(WriteLattSymmCards, Groups) {
  SPACEG_TYPE p1;
  SetSpaceGroupP1(p1);
  EXPECT_EQ(CapturedLines([&](int u) { WriteLattSymmCards(p1, u); }), std::vector<std::string>{"LATT -1"});

  SPACEG_TYPE p21c = MakeGroup(14, "P 1 21/c 1", "-P 2ybc", "P", 1,
                               {"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"});
  EXPECT_EQ(CapturedLines([&](int u) { WriteLattSymmCards(p21c, u); }),
            (std::vector<std::string>{"LATT 1", "SYMM -X, Y+1/2, -Z+1/2"}));

  SPACEG_TYPE c2 = MakeGroup(5, "C 1 2 1", "C 2y", "C", 0, {"x,y,z", "-x,y,-z"}, {{0, 0, 0}, {0.5f, 0.5f, 0}});
  EXPECT_EQ(CapturedLines([&](int u) { WriteLattSymmCards(c2, u); }),
            (std::vector<std::string>{"LATT -7", "SYMM -X, Y, -Z"}));

  c2.latticeLetter = "Q";
  EXPECT_EQ(CapturedLines([&](int u) { WriteLattSymmCards(c2, u); })[0], "LATT 0");
}

TEST(WriteCifSymmetry, Items) {
  SPACEG_TYPE p21c = MakeGroup(14, "P 1 21/c 1", "-P 2ybc", "P", 1,
                               {"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"});
  const std::vector<std::string> expected{
      "_symmetry_Int_Tables_number         14",
      "_symmetry_cell_setting              monoclinic  ",
      "_symmetry_space_group_name_H-M      'P 1 21/c 1'",
      "_symmetry_space_group_name_hall     '-P 2ybc'",
      "",
      "loop_",
      "    _symmetry_equiv_pos_site_id",
      "    _symmetry_equiv_pos_as_xyz",
      "    1   'x, y, z'",
      "    2   '-x, y+1/2, -z+1/2'",
      "    3   '-x, -y, -z'",
      "    4   'x, -y+1/2, z+1/2'",
  };
  EXPECT_EQ(CapturedLines([&](int u) { WriteCifSymmetry(p21c, u); }), expected);

  SPACEG_TYPE unknown;
  InitSpaceGroup(unknown);
  const std::vector<std::string> none{
      "_symmetry_cell_setting              ?",
      "_symmetry_space_group_name_H-M      ?",
      "_symmetry_space_group_name_hall     ?",
  };
  EXPECT_EQ(CapturedLines([&](int u) { WriteCifSymmetry(unknown, u); }), none);
}

}  // namespace
}  // namespace ket
