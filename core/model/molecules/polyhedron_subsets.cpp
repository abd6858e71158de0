#include "core/model/molecules/polyhedron_subsets.hpp"

#include <algorithm>
#include <array>

#include "core/base/run_state_reset.hpp"

namespace ket {

SubsetGeneratorState SubsetGenerator;

namespace {
const StartValue kStartValues[] = {SubsetGenerator};
}  // namespace

void ResetSubsetGenerator() { RestoreStartValues(kStartValues); }

void NextKSubset(int n, int k, std::span<int> subset, bool& more) {
  if (k < 1) {
    std::fill(subset.begin(), subset.end(), 0);
    more = false;
    return;
  }
  int& h = SubsetGenerator.head;
  int& t = SubsetGenerator.tail;
  const auto at = [&](int i) -> int& { return subset[static_cast<std::size_t>(i - 1)]; };
  if (!more) {
    h = 0;
    t = k;
  } else {
    if (h < n - t) t = 0;
    ++t;
    h = at(k + 1 - t);
  }
  for (int j = 1; j <= t; ++j) at(k - t + j) = h + j;
  more = at(1) != n - k + 1;
}

void ListThreeSubsets(Array<int, 2>& table, int n) {
  const int m = n >= 3 ? n * (n - 1) * (n - 2) / 6 : 0;
  table = Array<int, 2>(3, std::max(m, 1));
  if (m == 0) return;
  std::array<int, 3> subset = {};
  bool more = false;
  int column = 0;
  do {
    NextKSubset(n, 3, subset, more);
    ++column;
    for (int v = 1; v <= 3; ++v) table(v, column) = subset[static_cast<std::size_t>(v - 1)];
  } while (subset[0] != n - 2);
}

}  // namespace ket
