#include "core/model/bond_upkeep.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/model/bond_table.hpp"
#include "core/crystal/element_table.hpp"
#include "tests/core/model/bond_list_values.hpp"

namespace ket {
namespace {

BOND_TYPE Bond(float distance, int order = 0) { return BOND_TYPE{1, 2, distance, 0.3f, order}; }

class BondUpkeep : public ::testing::Test {
 protected:
  void SetUp() override { FillBondLengthTable(); }
};

TEST_F(BondUpkeep, OrderThatBestFitsTheLength) {
  EXPECT_EQ(BondOrderOfBond(Bond(1.40f), 6, 6), 2);
  EXPECT_EQ(BondOrderOfBond(Bond(1.20f), 6, 6), 3);
  EXPECT_EQ(BondOrderOfBond(Bond(2.0f), 6, 6), 1);  // fits no interval
  EXPECT_EQ(BondOrderOfBond(Bond(0.74f), 1, 1), 1);  // no H-H entry
}

TEST_F(BondUpkeep, FitWithinATolerance) {
  EXPECT_TRUE(BondFitsOrder(Bond(1.40f), 2, 6, 6, 0.05f));
  EXPECT_FALSE(BondFitsOrder(Bond(1.40f), 1, 6, 6, 0.05f));
  EXPECT_FALSE(BondFitsOrder(Bond(1.40f), 4, 6, 6, 10.0f));
  EXPECT_FALSE(BondFitsOrder(Bond(1.40f), 0, 6, 6, 10.0f));
  EXPECT_FALSE(BondFitsOrder(Bond(0.74f), 1, 1, 1, 10.0f));
}

TEST(SameBondMapped, PairThroughTheMapAndOrder) {
  Array<int> map(2);
  map(1) = 4;
  map(2) = 5;
  EXPECT_TRUE(SameBondMapped(Bond(1.0f, 1), BOND_TYPE{5, 4, 2.0f, 0.1f, 1}, map));
  EXPECT_FALSE(SameBondMapped(Bond(1.0f, 1), BOND_TYPE{5, 4, 1.0f, 0.3f, 0}, map));
  EXPECT_FALSE(SameBondMapped(Bond(1.0f, 1), BOND_TYPE{5, 3, 1.0f, 0.3f, 1}, map));
}

using BondUpkeepGeometry = CubicCellTest;

TEST_F(BondUpkeepGeometry, LengthsAndAnglesFollowTheAtoms) {
  AtomArray atoms(3);
  atoms(2).xyz[0] = 0.15f;  // 1.5 A along a from atom 1
  atoms(3).xyz[1] = 0.12f;  // 1.2 A along b from atom 1
  BondList bonds = Bonds({{2, 1}, {1, 3}, {2, 3}});
  NEIGHBOUR_TYPE of1;
  AppendToNeighbourList(of1, 2, std::vector<int>{2, 3});
  UpdateBondLengthsOfAtom(1, atoms, bonds, of1, CurrentMetricTensor);
  EXPECT_NEAR(bonds(1).distance, 1.5f, 1e-5f);
  EXPECT_NEAR(bonds(2).distance, 1.2f, 1e-5f);
  EXPECT_EQ(bonds(3).distance, 0.0f);
  BondLengthsFromAtoms(atoms, bonds, CurrentMetricTensor);
  EXPECT_NEAR(bonds(3).distance, std::sqrt(1.5f * 1.5f + 1.2f * 1.2f), 1e-5f);

  AngleList angles;
  ResizeAngleList(angles, 2);
  angles(1) = ANGLE_TYPE{2, 1, 3, 0.0f, 3.0f};
  angles(2) = ANGLE_TYPE{1, 2, 3, -1.0f, 3.0f};  // centred on atom 2
  UpdateAnglesAtAtom(1, atoms, angles, CurrentMetricTensor);
  // The cubic cell's 90 degrees carry the 0.017453294 factor: cos gamma is about -1.6e-7.
  EXPECT_NEAR(angles(1).angle, 90.0f, 1e-4f);
  EXPECT_EQ(angles(2).angle, -1.0f);
}

TEST(BondLengthOrRadiusSum, TableLengthOrCovalentRadii) {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  FillBondLengthTable();
  EXPECT_FLOAT_EQ(BondLengthOrRadiusSum(6, 6), NominalBondLength(1, 6, 6));
  EXPECT_EQ(BondLengthOrRadiusSum(1, 1), 2.0f * ElementTable(1).CovalentRadius);
  EXPECT_EQ(BondLengthOrRadiusSum(0, 6), 0.0f);
  EXPECT_EQ(BondLengthOrRadiusSum(6, ElementCount + 1), 0.0f);
  FreeBondLengthTable();
  ReleaseElementTable();
}

}  // namespace
}  // namespace ket
