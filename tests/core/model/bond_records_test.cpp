#include "core/model/bond_records.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/base/array_values.hpp"

namespace ket {
namespace {

std::vector<int> Values(const Array<int>& a) { return std::vector<int>(a.data(), a.data() + a.size()); }
std::vector<int> Values(const Array<int, 2>& a) { return std::vector<int>(a.data(), a.data() + a.size()); }

// Four atoms along x in a cubic cell of 10 A: 1 A apart.
AtomArray LineOfAtoms(int n) {
  AtomArray atoms(n);
  for (int k = 1; k <= n; ++k) atoms(k).xyz[0] = 0.1f * static_cast<float>(k);
  return atoms;
}

using BondRecordsTest = CubicCellTest;

TEST(BondRecords, ResizeKeepsOrRenews) {
  const BOND_TYPE fresh{0, 0, 0.0f, 0.3f, 0};
  BondList list = Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  ResizeBondArray(list, 5, false);
  EXPECT_EQ(list(5).atom1, 5) << "same size with keep false leaves the records";
  ResizeBondArray(list, 7);
  ASSERT_EQ(BondCount(list), 7);
  EXPECT_EQ(list(5).atom2, 6);
  EXPECT_EQ(list(6), fresh);
  ResizeBondArray(list, 2, true);
  ASSERT_EQ(BondCount(list), 2);
  EXPECT_EQ(list(2).atom1, 2);
  ResizeBondArray(list, 3, false);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(list(k), fresh);
  ResizeBondArray(list, 0);
  EXPECT_FALSE(list.allocated());
  ResizeBondArray(list, 0);
  EXPECT_FALSE(list.allocated());
  ResizeBondArray(list, -3);
  EXPECT_TRUE(list.allocated());
  EXPECT_EQ(BondCount(list), 0);
}

TEST(BondRecords, QueriesOnOneAtom) {
  const BondList list = Bonds({{5, 3}, {4, 4}, {3, 5}, {2, 4}});
  EXPECT_EQ(FindBond(list, 3, 5), 1);
  EXPECT_EQ(FindBond(list, 4, 2), 4);
  EXPECT_EQ(FindBond(list, 1, 2), 0);
  EXPECT_EQ(FindBond(BondList(), 1, 2), 0);
  EXPECT_EQ(CountAtomBonds(list, 4), 2);
  EXPECT_TRUE(AtomHasBond(list, 2));
  EXPECT_FALSE(AtomHasBond(BondList(), 2));

  IndexArray partners;
  int count = -1;
  BondedAtomsOf(list, 4, partners, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(partners(1), 4);
  EXPECT_EQ(partners(2), 2);

  Array<int> values(5);
  values(2) = 7;
  BondedAtomsWithValue(list, 4, values, 7, partners, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(partners.size(), 2);
  EXPECT_EQ(partners(1), 2);

  IndexArray bonds;
  CollectBondsOfAtom(list, 3, bonds, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(bonds(1), 1);
  EXPECT_EQ(bonds(2), 3);

  // An atom without bonds: the partner list is freed, the bond-index list left as it was.
  BondedAtomsOf(list, 9, partners, count);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(partners.allocated());
  CollectBondsOfAtom(list, 9, bonds, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(bonds.size(), 2);

  const BOND_TYPE b{3, 5, 1.5f, 0.02f, 2};
  EXPECT_EQ(ShiftedBondRecord(b, 10), (BOND_TYPE{13, 15, 1.5f, 0.02f, 2}));
  EXPECT_TRUE(SameBond(b, BOND_TYPE{5, 3, 0.0f, 0.3f, 0}));
  EXPECT_FALSE(SameBond(b, BOND_TYPE{3, 6, 1.5f, 0.02f, 2}));
}

TEST_F(BondRecordsTest, ListsFromPackedFormAndMatrix) {
  const AtomArray atoms = LineOfAtoms(4);
  BondList list;
  BondDistanceList(ArrayOf<int>({3, 1, 2, 0, 2, 3, -1, 3, 4, 0}), list, atoms);
  ASSERT_EQ(BondCount(list), 2);
  EXPECT_EQ(list(1).atom1, 1);
  EXPECT_EQ(list(1).atom2, 2);
  EXPECT_NEAR(list(1).distance, 1.0f, 1e-5f);
  EXPECT_EQ(list(2).atom1, 3);
  EXPECT_EQ(list(2).sigma, 0.3f);
  EXPECT_EQ(list(2).order, 0);
  BondDistanceList(ArrayOf<int>({0, 0, 0, 0}), list, atoms);
  EXPECT_FALSE(list.allocated());

  Array<int, 2> matrix(4, 4);
  matrix.fill(0);
  matrix(1, 3) = matrix(3, 1) = 1;
  matrix(2, 4) = matrix(4, 2) = 1;
  BondDistanceListFromMatrix(matrix, atoms, 0.5f, list);
  ASSERT_EQ(BondCount(list), 2);
  EXPECT_EQ(list(1), (BOND_TYPE{1, 3, list(1).distance, 0.03f, 0}));
  EXPECT_NEAR(list(2).distance, 2.0f, 1e-5f);

  // A one-sided matrix: more pairs above the diagonal than half its entries.
  Array<int, 2> upper(3, 3);
  upper.fill(0);
  upper(1, 2) = upper(1, 3) = upper(2, 3) = 1;
  BondDistanceListFromMatrix(upper, atoms, 0.5f, list);
  EXPECT_EQ(BondCount(list), 3);
  EXPECT_EQ(list(3).atom1, 2);

  Array<int> iconn(13);
  IconnFromMatrix(matrix, iconn);
  EXPECT_EQ(iconn(1), 2);
  EXPECT_EQ(iconn(2), 3);  // the higher-numbered atom first
  EXPECT_EQ(iconn(3), 1);
  EXPECT_EQ(iconn(4), 1);
  Array<int, 2> back(4, 4);
  back.fill(7);
  MatrixFromIconn(back, iconn);
  EXPECT_EQ(Values(back), Values(matrix));
  IconnFromMatrix(matrix, iconn, 1);
  EXPECT_EQ(iconn(1), 4);
}

TEST(BondRecords, RemovingAtomsRenumbersThePackedList) {
  Array<int> iconn = ArrayOf<int>({3, 1, 3, 0, 2, 3, 0, 3, 4, 5, 9, 9});
  RemoveAtomsFromIconn(std::vector<int>{2}, iconn);
  EXPECT_EQ(Values(iconn), (std::vector<int>{2, 1, 2, 0, 2, 3, 5, 3, 4, 5, 9, 9}));
}

}  // namespace
}  // namespace ket
