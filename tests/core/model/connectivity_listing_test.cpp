#include "core/model/connectivity_listing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/bond_list_ops.hpp"
#include "tests/core/crystal/space_group_record_test_support.hpp"
#include "tests/core/model/sucrose_model.hpp"

namespace ket {
namespace {

using testing_support::CapturedLines;
using SucroseListing = test::SucroseModel;

const std::string kRule = "  --------------------------------------------------";

void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

TEST_F(SucroseListing, PackedListAndTableOfConnectivity) {
  const std::vector<std::string> labels = Labels();
  Array<int> iconn(1 + 3 * 3);
  BondList three;
  CopyBonds(three, bonds);
  ResizeBondArray(three, 3);
  PackBondList(three, iconn);
  iconn(10) = -1;
  NeighbourLists lists;
  BuildNeighbourLists(11, bonds, lists);
  const auto lines = CapturedLines([&](int u) { PrintConnectivity(labels, &iconn, &lists, nullptr, nullptr, nullptr, u); });
  const std::vector<std::string> expected = {
      "",
      kRule,
      "                         ICONN table",
      "",
      "  bond                    ICONN(3)",
      kRule,
      "    O1(1)-C1(2)                        0",
      "    O1(1)-C5(9)                        0",
      "    C1(2)-H1(3)                        -1",
      "",
      kRule,
      "               Table of connectivity",
      "",
      "  atom          bonds           with atom(s)",
      kRule,
      "    O1(1)            2          C1(2),C5(9)",
      "    C1(2)            4          O1(1),H1(3),O2(4),C2(5)",
      "    H1(3)            1          C1(2)",
      "    O2(4)            1          C1(2)",
      "    C2(5)            2          C1(2),C3(6)",
      "    C3(6)            3          C2(5),C4(8),O6(10)",
      "    O4(7)            1          C6(11)",
      "    C4(8)            2          C3(6),C5(9)",
      "    C5(9)            3          O1(1),C4(8),C6(11)",
      "    O6(10)           1          C3(6)",
      "    C6(11)           2          O4(7),C5(9)",
  };
  ExpectLines(lines, expected);
}

TEST_F(SucroseListing, ColumnTablesOfBondsAnglesAndTorsions) {
  const std::vector<std::string> labels = Labels();
  BondList two;
  CopyBonds(two, bonds);
  ResizeBondArray(two, 2);
  AngleList angles;
  ResizeAngleList(angles, 1);
  angles(1) = ANGLE_TYPE{2, 1, 9, 115.59f, 3.0f};
  TorsionList torsions;
  ResizeTorsionList(torsions, 1);
  torsions(1) = TORSION_TYPE{9, 1, 2, 4, 67.36f};
  const auto lines = CapturedLines([&](int u) {
    PrintConnectivity(labels, nullptr, nullptr, &angles, &two, &torsions, u);
  });
  const std::vector<std::string> expected = {
      "  Number    Atom 1    Atom 2   Distance ",
      "1             O1        C1    1.414     ",
      "2             O1        C5    1.442     ",
      "  Number    Atom 1    Atom 2    Atom 3    Angle   ",
      "1             C1        O1        C5    115.59    ",
      "  Number    Atom 1    Atom 2    Atom 3    Atom 4    Angle   ",
      "1             C5        O1        C1        O2    67.36     ",
  };
  ExpectLines(lines, expected);
}

TEST(ConnectivityListing, AbsentEmptyAndSelectedColumns) {
  const std::vector<std::string> labels = {"C1", "ALONGLABEL12"};
  EXPECT_TRUE(CapturedLines([&](int u) { PrintConnectivity(labels, nullptr, nullptr, nullptr, nullptr, nullptr, u); })
                  .empty());
  const BondList none;
  const AngleList no_angles;
  const auto empty = CapturedLines([&](int u) { PrintConnectivity(labels, nullptr, nullptr, &no_angles, &none, nullptr, u); });
  EXPECT_EQ(empty, (std::vector<std::string>{"  Number    Atom 1    Atom 2    Atom 3    Angle   "}));

  BondList bond;
  ResizeBondArray(bond, 1);
  bond(1) = BOND_TYPE{1, 2, 1.5f, 0.3f, 0};
  const std::vector<int> flags = {1, 0, 1, 1};
  const auto selected = CapturedLines(
      [&](int u) { PrintConnectivity(labels, nullptr, nullptr, nullptr, &bond, nullptr, u, flags); });
  EXPECT_EQ(selected, (std::vector<std::string>{"  Number    Atom 2   Distance ", "1         ALONGLABEL1.500     "}));

  Array<int> iconn(4);
  iconn(1) = 1;
  iconn(2) = 2;
  iconn(3) = 2;
  iconn(4) = 7;
  NeighbourLists lists(2);
  const auto packed = CapturedLines([&](int u) { PrintConnectivity(labels, &iconn, &lists, nullptr, nullptr, nullptr, u); });
  // The code starts in column 40 over a pair name that runs past it.
  EXPECT_EQ(packed[6], "    ALONGLABEL12(2)-ALONGLABEL12(2)    7");
  ASSERT_EQ(packed.size(), 15u);
  EXPECT_EQ(packed[13], "    C1(1)            0          ");
}

}  // namespace
}  // namespace ket
