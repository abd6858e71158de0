#include "core/base/numerics/index_sort.hpp"

#include <algorithm>
#include <array>

#include "core/base/arrays.hpp"
#include "core/base/numerics/numerical_checks.hpp"
#include "core/base/numerics/vector_blocks.hpp"

namespace ket {

namespace {

constexpr int kInsertionThreshold = 15;  // stretches with r - l below this are sorted by insertion
constexpr int kStackSize = 50;           // pending stretches, two bounds each

template <class K>
void IndexSort(std::span<const K> key_values, std::span<int> index_values) {
  const int n = assert_eq2(static_cast<int>(key_values.size()), static_cast<int>(index_values.size()), "indexx_sp");
  const std::vector<int> identity = ArithmeticProgression(1, 1, n);
  std::copy(identity.begin(), identity.end(), index_values.begin());
  VectorRef<const K> keys(key_values);
  VectorRef<int> index(index_values);
  // Exchanges two index entries when the key of the first is strictly greater.
  auto compare_exchange = [&](int i, int j) {
    if (keys(index(i)) > keys(index(j))) std::swap(index(i), index(j));
  };

  std::array<int, kStackSize> stack_store{};
  VectorRef<int> stack(stack_store);
  int depth = 0;
  int l = 1;
  int r = n;
  while (true) {
    if (r - l < kInsertionThreshold) {
      for (int j = l + 1; j <= r; ++j) {
        const int t = index(j);
        const K a = keys(t);
        int i = j - 1;
        for (; i >= l; --i) {
          if (keys(index(i)) <= a) break;
          index(i + 1) = index(i);
        }
        index(i + 1) = t;
      }
      if (depth == 0) return;
      r = stack(depth);
      l = stack(depth - 1);
      depth -= 2;
    } else {
      const int k = (l + r) / 2;
      std::swap(index(k), index(l + 1));
      compare_exchange(l, r);
      compare_exchange(l + 1, r);
      compare_exchange(l, l + 1);
      int i = l + 1;
      int j = r;
      const int t = index(l + 1);
      const K a = keys(t);
      while (true) {
        do ++i; while (keys(index(i)) < a);
        do --j; while (keys(index(j)) > a);
        if (j < i) break;
        std::swap(index(i), index(j));
      }
      index(l + 1) = index(j);
      index(j) = t;
      depth += 2;
      if (depth > kStackSize) nrerror("indexx: NSTACK too small");
      // The longer part waits on the stack; on equal lengths the right part.
      if (r - i + 1 >= j - l) {
        stack(depth) = r;
        stack(depth - 1) = i;
        r = j - 1;
      } else {
        stack(depth) = j - 1;
        stack(depth - 1) = l;
        l = i;
      }
    }
  }
}

}  // namespace

void indexx(std::span<const float> keys, std::span<int> index) { IndexSort<float>(keys, index); }
void indexx_int(std::span<const int> keys, std::span<int> index) { IndexSort<int>(keys, index); }

}  // namespace ket
