#include "core/data/normalisation/index_classes.hpp"

#include <gtest/gtest.h>

#include <array>

#include "core/data/space_group_search/space_group_search_tables.hpp"

namespace ket {
namespace {

TEST(IndexClassesTest, FirstMatchingPatternDecides) {
  InitSpaceGroupTables();
  struct Case {
    int h, k, l, expected;
  };
  constexpr std::array<Case, 30> kCases = {{
      {0, 0, 5, 1},   {0, 3, 0, 2},   {4, 0, 0, 3},   {0, 0, 0, 15},  {2, -2, 0, 8},  {2, -4, 0, 13},
      {-4, 2, 0, 14}, {2, 3, 0, 4},   {0, 3, 3, 11},  {0, 3, -3, 12}, {2, 0, 2, 9},   {2, 0, -2, 10},
      {1, 1, 1, 15},  {1, -1, -1, 16}, {1, -1, 1, 17}, {1, 1, -1, 18}, {1, 2, 2, 19},  {1, 2, -2, 20},
      {1, 2, 1, 21},  {1, 2, -1, 22}, {1, 1, 2, 23},  {1, -1, 2, 24}, {1, -2, 3, 25}, {-2, 1, 3, 26},
      {1, 2, 3, 27},  {2, 2, 2, 15},  {0, 2, 5, 6},   {3, 0, 5, 5},   {2, 2, 0, 7},   {0, -3, 0, 2},
  }};
  for (const Case& c : kCases) {
    int cls = 0;
    LookupReflectionClassValue(c.h, c.k, c.l, 7, 2, cls);
    EXPECT_EQ(cls, c.expected) << c.h << " " << c.k << " " << c.l;
  }
}

TEST(IndexClassesTest, ValueComesFromTheColumnAndRowGiven) {
  InitSpaceGroupTables();
  int cls = 0;
  EXPECT_EQ(LookupReflectionClassValue(0, 0, 4, 6, 5, cls), 8.4f);
  EXPECT_EQ(LookupReflectionClassValue(1, 2, 3, 6, 5, cls), 1.0f);
  // A triclinic code 0 reads the triclinic column; selectors beyond the table give 1.0.
  EXPECT_EQ(LookupReflectionClassValue(0, 0, 4, 0, 1, cls), 1.0f);
  EXPECT_EQ(LookupReflectionClassValue(0, 0, 4, 10, 1, cls), 1.0f);
  EXPECT_EQ(LookupReflectionClassValue(0, 0, 4, 1, 6, cls), 1.0f);
  EXPECT_EQ(cls, 1);
}

}  // namespace
}  // namespace ket
