#include "core/base/numerics/sorting.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace ket {
namespace {

using Floats = std::vector<float>;
using Ints = std::vector<int>;

TEST(ExchangeShellSort, KeysBothDirections) {
  Floats x{1, 3, 2};
  ShellSortReals(-1, x, 3);
  EXPECT_EQ(x, (Floats{3, 2, 1}));
  ShellSortReals(0, x, 3);
  EXPECT_EQ(x, (Floats{1, 2, 3}));
  Floats untouched{5, 1};
  ShellSortReals(1, untouched, 1);
  ShellSortReals(1, untouched, 0);
  EXPECT_EQ(untouched, (Floats{5, 1}));
}

TEST(ExchangeShellSort, CompanionFollowsAndTiesMayCross) {
  // Gap 2 brings the second 1 ahead of the first: the equal keys 1 leave in the order 3, 2.
  Floats keys{2, 1, 1, 0};
  Ints companion{1, 2, 3, 4};
  ShellSortRealsWithCompanion(1, keys, 1, 4, companion);
  EXPECT_EQ(keys, (Floats{0, 1, 1, 2}));
  EXPECT_EQ(companion, (Ints{4, 3, 2, 1}));

  // Pairs starting below position 2 are never compared.
  Floats partial{2, 1, 1, 0};
  Floats real_companion{10, 20, 30, 40};
  ShellSortRealsWithCompanion(1, partial, 2, 4, real_companion);
  EXPECT_EQ(partial, (Floats{2, 0, 1, 1}));
  EXPECT_EQ(real_companion, (Floats{10, 40, 30, 20}));

  const Floats fixed{2, 1, 1, 0};
  Ints by_copy{1, 2, 3, 4};
  SortCompanionByKeys(1, fixed, by_copy, 4);
  EXPECT_EQ(by_copy, (Ints{4, 3, 2, 1}));
  EXPECT_EQ(fixed, (Floats{2, 1, 1, 0}));
}

TEST(ExchangeShellSort, RecordsOnOneOfTheirValues) {
  // Records of two values after one leading value, descending on value 2.
  Floats records{99, 1, 5, 2, 7, 3, 6};
  SortRecordsByKey(records, 0, 2, 3, 2, -2);
  EXPECT_EQ(records, (Floats{99, 2, 7, 3, 6, 1, 5}));
  SortRecordsByKey(records, 0, 2, 3, 2, 1);
  EXPECT_EQ(records, (Floats{99, 1, 5, 2, 7, 3, 6}));
}

// Keys 2, 0, 1, 2, 3 take gaps 2 and 1; the two 2s cross in the gap-2 pass.
TEST(InsertionShellSort, CopiesAndCompanionsWithTieOrder) {
  const Floats keys{2, 0, 1, 2, 3};
  const Ints expected{5, 4, 1, 3, 2};
  Ints companion{1, 2, 3, 4, 5};
  SortCompanionDescending(keys, companion, 5);
  EXPECT_EQ(companion, expected);

  Floats real_companion{1, 2, 3, 4, 5};
  Floats copy(5);
  SortCopyDescending(keys, real_companion, copy, 5);
  EXPECT_EQ(copy, (Floats{3, 2, 2, 1, 0}));
  EXPECT_EQ(real_companion, (Floats{5, 4, 1, 3, 2}));
  EXPECT_EQ(keys, (Floats{2, 0, 1, 2, 3}));

  // The mirror image sorts ascending through the same moves.
  const Floats negated{-2, 0, -1, -2, -3};
  Ints ascending_companion{1, 2, 3, 4, 5};
  SortCompanionAscending(negated, ascending_companion, 5);
  EXPECT_EQ(ascending_companion, expected);
  Floats in_place = negated;
  Ints pair_companion{1, 2, 3, 4, 5};
  ShellSortPairAscending(in_place, pair_companion, 5);
  EXPECT_EQ(in_place, (Floats{-3, -2, -2, -1, 0}));
  EXPECT_EQ(pair_companion, expected);

  Ints int_keys{2, 0, 1, 2, 3};
  Ints int_companion{1, 2, 3, 4, 5};
  ShellSortIntPairDescending(int_keys, int_companion, 5);
  EXPECT_EQ(int_keys, (Ints{3, 2, 2, 1, 0}));
  EXPECT_EQ(int_companion, expected);
}

TEST(InsertionShellSort, IntegerKeysAtTheirLimits) {
  constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
  std::vector<std::int64_t> x{lo, 0, hi, -1};
  ShellSortInt8Descending(x, 4);
  EXPECT_EQ(x, (std::vector<std::int64_t>{hi, 0, -1, lo}));
  Ints keys{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  Ints companion{1, 2};
  ShellSortIntPairDescending(keys, companion, 2);
  EXPECT_EQ(companion, (Ints{2, 1}));
}

TEST(InsertionShellSort, ScratchIsSizedToTheCall) {
  // More keys than the 4224 and more values per row than the 12 the fixed scratch once held.
  const int n = 5000;
  Floats keys(n);
  Ints companion(n);
  for (int k = 0; k < n; ++k) {
    keys[k] = static_cast<float>((k * 7919) % n);
    companion[k] = k + 1;
  }
  SortCompanionDescending(keys, companion, n);
  for (int k = 1; k < n; ++k) EXPECT_GT(keys[companion[k - 1] - 1], keys[companion[k] - 1]);
  for (int k = 0; k < n; ++k) companion[k] = k + 1;
  SortCompanionAscending(keys, companion, n);
  for (int k = 1; k < n; ++k) EXPECT_LT(keys[companion[k - 1] - 1], keys[companion[k] - 1]);

  const int ncol = 15;
  const int rows = 40;
  Floats table(ncol * rows);
  for (int r = 0; r < rows; ++r)
    for (int v = 0; v < ncol; ++v) table[r * ncol + v] = static_cast<float>(((r * 13) % rows) * 100 + v);
  SortTableRowsByKey(table, ncol, 14, rows, rows, 1);
  for (int r = 0; r < rows; ++r) {
    EXPECT_EQ(table[r * ncol + 13], static_cast<float>((rows - 1 - r) * 100 + 13));
    EXPECT_EQ(table[r * ncol + 14], table[r * ncol + 13] + 1);  // rows moved whole
  }
}

TEST(TableRowSort, EqualKeysMeetDifferentTests) {
  // Rows (key, id): with flag 1 a pair of equal keys is exchanged; the strict sort leaves it.
  Floats by_key{5, 1, 5, 2, 7, 3};
  SortTableRowsByKey(by_key, 2, 1, 3, 10, 1);
  EXPECT_EQ(by_key, (Floats{7, 3, 5, 2, 5, 1}));
  Floats strict{5, 1, 5, 2, 7, 3};
  SortTableRowsDescending(strict, 2, 3, 1);
  EXPECT_EQ(strict, (Floats{7, 3, 5, 1, 5, 2}));

  Floats ascending{7, 1, 5, 2, 5, 3};
  SortTableRowsByKey(ascending, 2, 1, 3, 3, -1);
  EXPECT_EQ(ascending, (Floats{5, 2, 5, 3, 7, 1}));

  Floats single{1, 2};
  SortTableRowsDescending(single, 2, 1, 1);
  EXPECT_EQ(single, (Floats{1, 2}));
}

// A bond list as the peak interpretation keeps it: the count, then rows of three.
TEST(ExchangeShellSort, RowsAfterAHeaderByColumnOffset) {
  const std::vector<int> bonds = {4, 3, 1, 7, 1, 4, 8, 2, 2, 9, 1, 3, 6};
  struct Case {
    int key;
    std::vector<int> sorted;
  };
  const Case cases[] = {
      {0, {4, 1, 4, 8, 1, 3, 6, 2, 2, 9, 3, 1, 7}},   // first atom, ascending
      {-1, {4, 3, 1, 7, 2, 2, 9, 1, 4, 8, 1, 3, 6}},  // first atom, descending
      {2, {4, 1, 3, 6, 3, 1, 7, 1, 4, 8, 2, 2, 9}},   // third element: rows stay whole
  };
  for (const Case& c : cases) {
    std::vector<int> rows = bonds;
    SortIntRowsByColumn(rows, 2, 4, 3, c.key);
    EXPECT_EQ(rows, c.sorted) << c.key;
  }
  // Equal keys are never exchanged, and one row or none is left alone.
  std::vector<int> equal = {0, 5, 1, 5, 2, 5, 3};
  SortIntRowsByColumn(equal, 2, 3, 2, 0);
  EXPECT_EQ(equal, (std::vector<int>{0, 5, 1, 5, 2, 5, 3}));
  std::vector<int> one = {9, 8};
  SortIntRowsByColumn(one, 1, 1, 2, 1);
  SortIntRowsByColumn(one, 1, 0, 2, 1);
  EXPECT_EQ(one, (std::vector<int>{9, 8}));

  // Rows of six reals in descending order of their sixth.
  std::vector<float> reals = {1, 0, 0, 0, 0, 0.5f, 2, 0, 0, 0, 0, 3.0f, 3, 0, 0, 0, 0, 1.0f};
  SortRealRowsByColumn(reals, 1, 3, 6, -6);
  EXPECT_EQ(reals, (std::vector<float>{2, 0, 0, 0, 0, 3.0f, 3, 0, 0, 0, 0, 1.0f, 1, 0, 0, 0, 0, 0.5f}));
}

}  // namespace
}  // namespace ket
