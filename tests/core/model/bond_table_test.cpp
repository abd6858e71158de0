#include "core/model/bond_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/crystal/element_table.hpp"
#include "core/base/io/io_units.hpp"

namespace ket {
namespace {

std::string StandardOutputOf(const std::function<void()>& action) {
  ::testing::internal::CaptureStdout();
  action();
  FlushAllUnits();
  return ::testing::internal::GetCapturedStdout();
}

class BondTableTest : public ::testing::Test {
 protected:
  void SetUp() override { FillBondLengthTable(); }
};

// The program's long-standing rows, which the built-in list keeps as they are.
TEST_F(BondTableTest, KeepsTheLongStandingRows) {
  struct Row {
    int z1, z2, order;
    float dmin, dmax;
  };
  const Row rows[] = {
      {1, 5, 1, 0.941f, 1.277f},  {1, 6, 1, 0.759f, 1.359f},   {1, 7, 1, 0.733f, 1.333f},
      {1, 8, 1, 0.667f, 1.300f},  {1, 16, 1, 1.010f, 1.610f},  {1, 26, 1, 1.370f, 1.970f},
      {1, 90, 1, 1.769f, 2.369f}, {6, 6, 1, 1.230f, 1.830f},   {6, 6, 2, 1.080f, 1.680f},
      {6, 6, 3, 0.900f, 1.500f},  {6, 7, 1, 1.214f, 1.672f},   {6, 7, 2, 1.173f, 1.469f},
      {6, 7, 3, 1.031f, 1.265f},  {6, 8, 1, 1.195f, 1.594f},   {6, 8, 2, 1.087f, 1.356f},
      {6, 9, 1, 1.040f, 1.640f},  {6, 14, 1, 1.563f, 2.163f},  {6, 15, 1, 1.536f, 2.136f},
      {6, 15, 2, 1.351f, 1.951f}, {6, 16, 1, 1.451f, 2.051f},  {6, 16, 2, 1.360f, 1.960f},
      {6, 17, 1, 1.494f, 2.094f}, {6, 24, 1, 1.712f, 2.076f},  {6, 24, 2, 1.800f, 2.200f},
      {6, 35, 1, 1.610f, 2.210f}, {6, 53, 1, 1.795f, 2.395f},  {7, 7, 1, 1.120f, 1.720f},
      {7, 7, 2, 0.940f, 1.540f},  {7, 7, 3, 0.824f, 1.424f},   {7, 8, 1, 1.138f, 1.738f},
      {7, 8, 2, 0.915f, 1.515f},  {7, 20, 1, 2.240f, 2.740f},  {8, 8, 1, 1.182f, 1.782f},
      {8, 15, 1, 1.365f, 1.765f}, {8, 16, 1, 1.143f, 1.743f},  {8, 16, 2, 1.276f, 1.876f},
      {8, 81, 1, 2.276f, 3.076f}, {16, 16, 1, 1.731f, 2.331f}, {32, 32, 1, 2.376f, 2.840f},
      {53, 53, 1, 2.617f, 3.217f},
  };
  for (const Row& r : rows) {
    for (const auto& [a, b] : {std::pair{r.z1, r.z2}, std::pair{r.z2, r.z1}}) {
      EXPECT_EQ(BondMinDistance(r.order, a, b), r.dmin) << a << "-" << b << " order " << r.order;
      EXPECT_EQ(BondMaxDistance(r.order, a, b), r.dmax) << a << "-" << b << " order " << r.order;
    }
  }
}

// The shape of the built-in list: 672 entries (641 single, 28 double, 3 triple) over 84 elements
// up to americium, symmetric, orders unbroken from 1, +- 0.3 A except 16 pairs of their own,
// hydrogen bonded only to its listed partners, the extremes at O-H and I-Cs.
TEST_F(BondTableTest, BuiltInListHasItsShape) {
  int by_order[4] = {0, 0, 0, 0};
  int own_width = 0;
  std::set<int> elements;
  std::set<int> hydrogen_partners;
  float lowest = 100.0f;
  float highest = 0.0f;
  for (int z1 = 1; z1 <= kBondTableElements; ++z1) {
    for (int z2 = 1; z2 <= kBondTableElements; ++z2) {
      for (int order = 1; order <= 3; ++order) {
        const float dmin = BondMinDistance(order, z1, z2);
        const float dmax = BondMaxDistance(order, z1, z2);
        ASSERT_EQ(dmin, BondMinDistance(order, z2, z1));
        ASSERT_EQ(dmax, BondMaxDistance(order, z2, z1));
        if (dmax == 0.0f) {
          ASSERT_EQ(dmin, 0.0f);
          if (order < 3) {
            ASSERT_EQ(BondMaxDistance(order + 1, z1, z2), 0.0f) << z1 << "-" << z2;
          }
          continue;
        }
        if (z1 > z2) continue;
        ++by_order[order];
        elements.insert(z1);
        elements.insert(z2);
        if (z1 == 1) hydrogen_partners.insert(z2);
        if (std::fabs((dmax - dmin) - 0.6f) > 1e-4f) ++own_width;
        lowest = std::min(lowest, dmin);
        highest = std::max(highest, dmax);
      }
    }
  }
  EXPECT_EQ(by_order[1], 641);
  EXPECT_EQ(by_order[2], 28);
  EXPECT_EQ(by_order[3], 3);
  EXPECT_EQ(own_width, 16);
  EXPECT_EQ(elements.size(), 84u);
  EXPECT_EQ(*elements.begin(), 1);
  EXPECT_EQ(*elements.rbegin(), 95);
  EXPECT_EQ(hydrogen_partners, (std::set<int>{5, 6, 7, 8, 16, 24, 26, 27, 28, 29, 30, 42, 44, 45, 73, 74, 75, 76, 77,
                                              78, 90}));
  EXPECT_EQ(lowest, 0.667f);
  EXPECT_EQ(highest, 4.234f);
  EXPECT_EQ(BondMaxDistance(1, 53, 55), 4.234f);
  // Double-bond intervals that lie above the single-bond one.
  for (const auto& [a, b] : {std::pair{8, 16}, {8, 13}, {8, 23}, {8, 26}, {8, 42}, {7, 25}, {6, 24}}) {
    EXPECT_GT(NominalBondLength(2, a, b), NominalBondLength(1, a, b)) << a << "-" << b;
  }
}

TEST_F(BondTableTest, NominalLengthsAndOrders) {
  EXPECT_FLOAT_EQ(NominalBondLength(1, 6, 6), 1.53f);
  EXPECT_FLOAT_EQ(NominalBondLength(2, 6, 6), 1.38f);
  EXPECT_FLOAT_EQ(NominalBondLength(3, 6, 6), 1.20f);
  EXPECT_FLOAT_EQ(NominalBondLength(1, 1, 6), 1.059f);
  EXPECT_EQ(NominalBondLength(1, 6, 1), NominalBondLength(1, 1, 6));
  EXPECT_EQ(NominalBondLength(1, 1, 1), 0.0f);
  EXPECT_EQ(NominalBondLength(3, 6, 8), 0.0f);

  struct Case {
    int z1, z2;
    float distance;
    int order;
    float length, deviation;
  };
  const Case cases[] = {
      {6, 6, 1.40f, 2, 1.38f, 0.02f},  // inside all three C-C intervals, closest to the double bond
      {6, 6, 2.0f, 0, 0.0f, 0.0f},     // fits none
      {0, 6, 1.5f, 0, 0.0f, 0.0f},     // no element
      {1, 1, 0.74f, 0, 0.0f, 0.0f},    // no H-H entry
      {7, 6, 1.25f, 2, 1.321f, 0.071f},  // double closer than triple (1.148)
  };
  for (const Case& c : cases) {
    int order = -1;
    float length = -1.0f;
    float deviation = -1.0f;
    BondOrderFromDistance(c.z1, c.z2, c.distance, order, length, &deviation);
    EXPECT_EQ(order, c.order) << c.z1 << "-" << c.z2 << " " << c.distance;
    EXPECT_NEAR(length, c.length, 1e-6f);
    EXPECT_NEAR(deviation, c.deviation, 1e-5f);
  }

  float length = 5.0f;
  int undefined = -1;
  BondLengthForOrder(1, 1, 1, length, undefined);
  EXPECT_EQ(length, 0.0f);
  EXPECT_EQ(undefined, 1);
  BondLengthForOrder(6, 6, 3, length, undefined);
  EXPECT_FLOAT_EQ(length, 1.20f);
  EXPECT_EQ(undefined, 0);
  BondLengthForOrder(6, 6, 0, length, undefined);
  EXPECT_FLOAT_EQ(length, 1.20f);
  EXPECT_EQ(undefined, 1);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(BondOrderName(2, 6, 6), "double    ");
  FlushAllUnits();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(BondOrderName(1, 6, 8), std::string(10, ' '));
  EXPECT_EQ(BondOrderName(1, 7, 8), std::string(10, ' '));
}

TEST_F(BondTableTest, RangeListEditAndRefill) {
  Array<BondRangeEntry> list;
  int count = 0;
  ListBondRanges(std::vector<int>{6, 1, 8, 6, 1}, list, count);
  struct Pair {
    int z1, z2, order;
  };
  const Pair expected[] = {{8, 8, 1}, {8, 6, 1}, {8, 6, 2}, {8, 1, 1}, {6, 6, 1},
                           {6, 6, 2}, {6, 6, 3}, {6, 1, 1}, {1, 1, 1}};
  ASSERT_EQ(count, 9);
  ASSERT_EQ(list.size(), 9);
  for (int k = 1; k <= 9; ++k) {
    const BondRangeEntry& e = list(k);
    const Pair& p = expected[k - 1];
    EXPECT_EQ(e.z1, p.z1) << k;
    EXPECT_EQ(e.z2, p.z2) << k;
    EXPECT_EQ(e.order, p.order) << k;
    EXPECT_EQ(e.type, p.order) << k;
    EXPECT_EQ(e.dmin, BondMinDistance(p.order, p.z1, p.z2));
    EXPECT_EQ(e.dmax, BondMaxDistance(p.order, p.z1, p.z2));
  }
  EXPECT_EQ(list(9).dmax, 0.0f);

  ListBondRanges(std::vector<int>{0, 104, -3}, list, count);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(list.allocated());

  list.allocate(1);
  list(1) = {6, 1, 0.8f, 1.2f, 1, 1};
  SetBondDistanceMatrix(list);
  EXPECT_FLOAT_EQ(NominalBondLength(1, 1, 6), 1.0f);
  EXPECT_FLOAT_EQ(NominalBondLength(1, 6, 1), 1.0f);
  FillBondLengthTable();
  EXPECT_FLOAT_EQ(NominalBondLength(1, 1, 6), 1.059f);

  FreeBondLengthTable();
  EXPECT_FALSE(BondMinDistance.allocated());
  EXPECT_FALSE(BondMaxDistance.allocated());
  FreeBondLengthTable();
  FillBondLengthTable();
  EXPECT_FLOAT_EQ(NominalBondLength(1, 6, 6), 1.53f);
}

TEST_F(BondTableTest, DumpRestatesTheList) {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  const std::string dump = StandardOutputOf(DumpBondLengthTable);
  std::istringstream lines(dump);
  std::string line;
  int count = 0;
  int carbon_nitrogen = 0;
  int carbon_carbon = 0;
  while (std::getline(lines, line)) {
    ++count;
    if (line.find("(C_at,") != std::string::npos && line.find(" N_at,") != std::string::npos) ++carbon_nitrogen;
    if (line.find("(N_at,") != std::string::npos && line.find(" C_at,") != std::string::npos) ++carbon_nitrogen;
    if (line.find("(C_at,") != std::string::npos && line.find(" C_at,") != std::string::npos) ++carbon_carbon;
  }
  int homonuclear = 0;
  for (int z = 1; z <= kBondTableElements; ++z) {
    for (int order = 1; order <= 3; ++order) homonuclear += BondMaxDistance(order, z, z) != 0.0f ? 1 : 0;
  }
  EXPECT_EQ(count, 2 * 672 - homonuclear);  // pairs of one element are written once
  EXPECT_EQ(carbon_nitrogen, 6);
  EXPECT_EQ(carbon_carbon, 3);
  EXPECT_NE(dump.find("   nb=nb+1; bond(nb) = bond_tab_type(C_at,  C_at,   1.2300,  1.8300,  1)\n"), std::string::npos);
  EXPECT_NE(dump.find("   nb=nb+1; bond(nb) = bond_tab_type(I_at,  Cs_at,  3.6340,  4.2340,  1)\n"), std::string::npos);
}

// The undefined-distance print names elements through the element table; without a table (or
// past its end) it writes "?" instead of reading outside it.
TEST_F(BondTableTest, UndefinedDistancePrint) {
  ReleaseElementTable();
  const std::string bare = StandardOutputOf(PrintBondDistances);
  EXPECT_NE(bare.find(" Undefined distance: ?-?\n"), std::string::npos);

  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  const std::string named = StandardOutputOf(PrintBondDistances);
  const std::string rule(43, '=');
  EXPECT_EQ(named.rfind(" " + rule + "\n    Distance for H\n " + rule + "\n Undefined distance: H-H\n", 0), 0u);
  EXPECT_EQ(named.find(" Undefined distance: H-C\n"), std::string::npos);
  EXPECT_NE(named.find(" Undefined distance: C-He\n"), std::string::npos);
}

}  // namespace
}  // namespace ket
