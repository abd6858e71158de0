#include "core/base/numerics/index_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "core/base/arrays.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

template <class K>
void ExpectAscendingPermutation(const std::vector<K>& keys, const std::vector<int>& index) {
  std::vector<int> sorted = index;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> identity(keys.size());
  std::iota(identity.begin(), identity.end(), 1);
  ASSERT_EQ(sorted, identity);
  for (std::size_t k = 1; k < index.size(); ++k) EXPECT_LE(keys[index[k - 1] - 1], keys[index[k] - 1]) << k;
}

TEST(IndexSort, ShortVectorsByInsertionKeepTieOrder) {
  std::vector<int> none;
  indexx(std::vector<float>{}, none);
  std::vector<int> one(1, 0);
  indexx(std::vector<float>{4.0f}, one);
  EXPECT_EQ(one, std::vector<int>{1});

  std::vector<int> index(5);
  indexx(std::vector<float>{3, 1, 2, 1, 3}, index);
  EXPECT_EQ(index, (std::vector<int>{2, 4, 3, 1, 5}));
  // The project's arrays pass as they are.
  Array<float> array_keys(3);
  array_keys(1) = 2;
  array_keys(2) = -1;
  array_keys(3) = 0.5f;
  Array<int> array_index(3);
  indexx(array_keys, array_index);
  EXPECT_EQ(array_index(1), 2);
  EXPECT_EQ(array_index(3), 1);
  // Signed integer keys.
  std::vector<int> four(4);
  indexx_int(std::vector<int>{0, -1, 5, -7}, four);
  EXPECT_EQ(four, (std::vector<int>{4, 2, 1, 3}));
}

TEST(IndexSort, PartitionOrderOfEqualKeys) {
  // Sixteen equal keys take one partition step: the median entry moves to the front, equal keys
  // stop both scans and are exchanged pairwise.
  std::vector<int> index(16);
  indexx(std::vector<float>(16, 0.0f), index);
  EXPECT_EQ(index, (std::vector<int>{1, 10, 15, 14, 13, 12, 11, 8, 9, 2, 7, 6, 5, 4, 3, 16}));
  std::vector<int> int_index(16);
  indexx_int(std::vector<int>(16, -3), int_index);
  EXPECT_EQ(int_index, index);
}

TEST(IndexSort, LongVectorsSortWithinTheStack) {
  const int n = 20000;
  std::vector<float> ascending(n), descending(n), mixed(n);
  std::vector<int> integers(n);
  unsigned state = 12345;
  for (int k = 0; k < n; ++k) {
    ascending[k] = static_cast<float>(k);
    descending[k] = static_cast<float>(n - k);
    state = state * 1103515245u + 12345u;
    mixed[k] = static_cast<float>((state >> 16) % 97);  // many ties
    integers[k] = static_cast<int>(state >> 8) - (1 << 22);
  }
  std::vector<int> index(n);
  for (const auto* keys : {&ascending, &descending, &mixed}) {
    indexx(*keys, index);
    ExpectAscendingPermutation(*keys, index);
  }
  indexx(ascending, index);
  EXPECT_EQ(index[0], 1);
  EXPECT_EQ(index[n - 1], n);
  indexx_int(integers, index);
  ExpectAscendingPermutation(integers, index);
}

TEST(IndexSort, MismatchedLengthsStop) {
  std::vector<int> index(3);
  EXPECT_EQ(testing_support::OutputOfStop([&] { indexx(std::vector<float>{1, 2, 3, 4}, index); }),
            testing_support::StopListing(" nrerror: an assert_eq failed with this tag:indexx_sp",
                                         "program terminated by assert_eq2"));
}

}  // namespace
}  // namespace ket
