#include "core/base/array_resize.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/blocks/atom_basic.hpp"
#include "core/base/services/bridge.hpp"

#include "tests/core/base/array_values.hpp"

namespace ket {
namespace {

TEST(ResizeTest, ZeroReleasesAndNegativeGivesEmptyAllocated) {
  Array<int> a = ArrayOf<int>({1, 2, 3});
  ResizeArray4(a, 0);
  EXPECT_FALSE(a.allocated());
  ResizeArray4(a, 0);
  EXPECT_FALSE(a.allocated());
  ResizeArray4(a, -3);
  EXPECT_TRUE(a.allocated());
  EXPECT_EQ(a.size(), 0);
  Array<int> b = ArrayOf<int>({1, 2, 3, 4, 5});
  ResizeArray4(b, -3, true);
  EXPECT_TRUE(b.allocated());
  EXPECT_EQ(b.size(), 0);
}

TEST(ResizeTest, GrowAndShrinkKeepLeadingElements) {
  Array<int> a = ArrayOf<int>({7, 8, 9});
  ResizeArray4(a, 5);
  ASSERT_EQ(a.size(), 5);
  EXPECT_EQ(a(1), 7);
  EXPECT_EQ(a(2), 8);
  EXPECT_EQ(a(3), 9);
  ResizeArray4(a, 2);
  ASSERT_EQ(a.size(), 2);
  EXPECT_EQ(a(2), 8);

  Array<double> d(2);
  d(1) = 1.5;
  d(2) = -2.5;
  ResizeArray8(d, 4);
  EXPECT_EQ(d(1), 1.5);
  EXPECT_EQ(d(2), -2.5);

  Array<float> x(2), y(3);
  x(1) = 1.0f;
  x(2) = 2.0f;
  y(1) = 3.0f;
  y(2) = 4.0f;
  y(3) = 5.0f;
  ResizeArrayPair(x, y, 4);
  EXPECT_EQ(RealArrayCount(x), 4);
  EXPECT_EQ(RealArrayCount(y), 4);
  EXPECT_EQ(x(2), 2.0f);
  EXPECT_EQ(y(3), 5.0f);
  Array<float> none;
  EXPECT_EQ(RealArrayCount(none), 0);
}

TEST(ResizeTest, LowerBoundBecomesOne) {
  Array<int> a(Bounds(0, 2));
  a(0) = 10;
  a(1) = 11;
  a(2) = 12;
  ResizeArray4(a, 3);  // same extent: untouched, lower bound included
  EXPECT_EQ(a.lbound(), 0);
  ResizeArray4(a, 4);
  EXPECT_EQ(a.lbound(), 1);
  EXPECT_EQ(a(1), 10);
  EXPECT_EQ(a(3), 12);
}

struct Record64 {
  std::int32_t h = 0, k = 0, l = 0, m = 0;
  float v[12] = {};
};

TEST(ResizeTest, KeepFalseAtSameExtentDiffersBetweenGroups) {
  Array<int> a = ArrayOf<int>({1, 2, 3});
  ResizeArray4(a, 3, false);
  EXPECT_EQ(a.size(), 3);  // fresh storage: the old values are not kept
  EXPECT_EQ(a(1), 0);

  AtomArray atoms(2);
  atoms(2).biso = 20.0f;
  ResizeAtomArray(atoms, 2, false);
  EXPECT_EQ(atoms(2).biso, 20.0f);
  ResizeAtomArray(atoms, 3, false);
  EXPECT_EQ(atoms(2).biso, 0.0f);

  Array<Record64> records(Bounds(0, 1));
  records(1).h = 5;
  ResizeArray64(records, 2, false);
  EXPECT_EQ(records.lbound(), 0);
  EXPECT_EQ(records(1).h, 5);
  ResizeArray64(records, 3);
  EXPECT_EQ(records(2).h, 5);
}

TEST(ResizeTest, AtomArraysFillTheDefaultRecord) {
  AtomArray atoms;
  ResizeAtomArray(atoms, 10);
  for (int i = 1; i <= 10; ++i) {
    atoms(i).xyz[0] = static_cast<float>(i);
    atoms(i).label = "C" + std::to_string(i);
    atoms(i).occ = 0.5f;
  }
  ResizeAtomArray(atoms, 4, true);
  ASSERT_EQ(atoms.size(), 4);
  EXPECT_EQ(atoms(4).xyz[0], 4.0f);
  EXPECT_EQ(atoms(4).label, "C4");
  ResizeAtomArray(atoms, 6);
  EXPECT_EQ(atoms(4).label, "C4");
  for (int i = 5; i <= 6; ++i) {
    EXPECT_EQ(atoms(i), ATOM_TYPE{});
    EXPECT_EQ(atoms(i).occ, 1.0f);
    EXPECT_EQ(atoms(i).sitefac, 1.0f);
    EXPECT_EQ(atoms(i).label, std::string(16, ' '));
    EXPECT_EQ(atoms(i).xyz[2], 0.0f);
    EXPECT_EQ(atoms(i).spcode, 0);
    EXPECT_EQ(atoms(i).aux5, 0);
  }
}

TEST(ResizeTest, TextArraysUseTheElementLength) {
  Array<std::string> t;
  EXPECT_EQ(TextArrayCount(t), 0);
  ResizeCharArray(t, 2, std::nullopt, 8);
  EXPECT_EQ(TextArrayCount(t), 2);
  EXPECT_EQ(t(1), std::string(8, ' '));
  t(1) = "ABCDEFGH";
  t(2) = "xy";
  ResizeCharArray(t, 3, true, 8);
  EXPECT_EQ(t(1), "ABCDEFGH");
  EXPECT_EQ(t(2), "xy      ");
  EXPECT_EQ(t(3), std::string(8, ' '));
  ResizeCharArray(t, 3, false, 8);
  EXPECT_EQ(t(1), std::string(8, ' '));
}

}  // namespace
}  // namespace ket
