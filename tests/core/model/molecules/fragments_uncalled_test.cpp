#include "core/model/molecules/molecules_uncalled.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/crystal/space_group_record_test_support.hpp"
#include "tests/core/model/bond_list_values.hpp"

namespace ket {
namespace {

using testing_support::CapturedLines;

// Chain 1-2-3-4-5.
NeighbourLists Chain() {
  NeighbourLists lists;
  BuildNeighbourLists(5, Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}}), lists);
  return lists;
}

ROTATION_TYPE Rotation(int a, int b, std::vector<int> moved) {
  ROTATION_TYPE r;
  r.axis = {a, b};
  r.nmov = static_cast<int>(moved.size());
  if (!moved.empty()) r.moved.allocate(r.nmov);
  for (int k = 1; k <= r.nmov; ++k) r.moved(k) = moved[static_cast<std::size_t>(k - 1)];
  return r;
}

TEST(CompleteRotationSides, FillsOnlyRotationsWithoutMovedAtoms) {
  RotationVector rotations(3);
  rotations(1) = Rotation(2, 3, {});
  rotations(2) = Rotation(3, 4, {9});
  rotations(3) = Rotation(3, 2, {});
  CompleteRotationSides(Chain(), rotations, 5);
  EXPECT_EQ(std::vector<int>(rotations(1).moved.begin(), rotations(1).moved.end()), (std::vector<int>{1}));
  EXPECT_EQ(rotations(2).nmov, 1);
  EXPECT_EQ(rotations(2).moved(1), 9);
  // Sides of 3 and 2 atoms: the smaller is the second axis atom's, walked from it.
  EXPECT_EQ(std::vector<int>(rotations(3).moved.begin(), rotations(3).moved.end()), (std::vector<int>{1}));
  EXPECT_EQ(rotations(3).nmov, 1);
}

TEST(CompareRotationSets, WarnsOfDifferentSizesAndOfUnmatchedRotations) {
  const std::vector<std::string> labels = {"C1", "C2", "C3", "C4", "C5"};
  RotationVector a(2), b(1);
  a(1) = Rotation(2, 3, {1});
  a(2) = Rotation(3, 4, {5});
  b(1) = Rotation(3, 2, {1});
  const auto sizes = CapturedLines([&](int u) { CompareRotationSets(a, b, labels, u); });
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_NE(sizes[0].find("WARNING: differente numero di rotazioni"), std::string::npos);

  ResizeRotationVector(b, 2);
  b(2) = Rotation(4, 5, {5});
  a(2).tors = {2, 3, 4, 5};
  const auto lines = CapturedLines([&](int u) { CompareRotationSets(a, b, labels, u); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " WARNING, rotazione non trovata");
  EXPECT_EQ(lines[1].substr(0, 6), "     1");
  EXPECT_NE(lines[1].find("C2(2):C3(3)-C4(4):C5(5)"), std::string::npos);
  b(2) = Rotation(4, 3, {5});
  EXPECT_TRUE(CapturedLines([&](int u) { CompareRotationSets(a, b, labels, u); }).empty());
}

}  // namespace
}  // namespace ket
