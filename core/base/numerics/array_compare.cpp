#include "core/base/numerics/array_compare.hpp"

#include <vector>

#include "core/base/array_resize.hpp"

namespace ket {

void ResizeText512Array(Array<std::string>& a, int n, bool keep) {
  detail::ResizeWithRule(a, n, keep, true, std::string(512, ' '));
}

int NearestSortedIndex(std::span<const float> x, float v) {
  const int n = static_cast<int>(x.size());
  const auto at = [&](int i) { return x[static_cast<std::size_t>(i - 1)]; };
  if (v <= at(1)) return 1;
  if (v >= at(n)) return n;
  int lo = 1;
  int hi = n;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (v >= at(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return at(hi) - v > v - at(lo) ? lo : hi;
}

namespace {
int PairCount(const PairArray& pairs) { return pairs.allocated() ? static_cast<int>(pairs.size()) : 0; }
}  // namespace

void CropPairsToRange(PairArray& pairs, std::optional<float> lower, std::optional<float> upper) {
  const int n = PairCount(pairs);
  if (n == 0) return;  // nothing to crop, and the nearest-index search needs an element
  std::vector<float> x(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) x[static_cast<std::size_t>(i - 1)] = pairs(pairs.lbound() + i - 1).x;
  int first = 1;
  if (lower) {
    const int c = NearestSortedIndex(x, *lower);
    first = *lower > x[static_cast<std::size_t>(c - 1)] ? c + 1 : c;
  }
  int last = n;
  if (upper) {
    const int c = NearestSortedIndex(x, *upper);
    last = *upper < x[static_cast<std::size_t>(c - 1)] ? c - 1 : c;
  }
  if (last < first || last - first + 1 == n) return;
  std::vector<XValuePair> kept;
  for (int i = first; i <= last; ++i) kept.push_back(pairs(pairs.lbound() + i - 1));
  for (int i = 1; i <= last - first + 1; ++i) pairs(pairs.lbound() + i - 1) = kept[static_cast<std::size_t>(i - 1)];
  ResizeArray8B(pairs, last - first + 1);
}

void InsertPair(PairArray& pairs, const XValuePair& pair, std::optional<int> position) {
  InsertPairs(pairs, std::span<const XValuePair>(&pair, 1), position);
}

void InsertPairs(PairArray& pairs, std::span<const XValuePair> more, std::optional<int> position) {
  const int n = PairCount(pairs);
  const int m = static_cast<int>(more.size());
  if (m == 0 || (position && (*position < 1 || *position > n))) return;
  const int p = position ? *position : n + 1;
  ResizeArray8B(pairs, n + m);
  for (int i = n; i >= p; --i) pairs(i + m) = pairs(i);
  for (int j = 0; j < m; ++j) pairs(p + j) = more[static_cast<std::size_t>(j)];
}

void RemovePair(PairArray& pairs, int position) {
  const int n = PairCount(pairs);
  if (n == 0 || position < 1) return;  // nothing to remove
  const int lo = static_cast<int>(pairs.lbound());
  for (int i = position; i < n; ++i) pairs(lo + i - 1) = pairs(lo + i);
  ResizeArray8B(pairs, n - 1);
}

bool IsNaNReal(float x) { return std::isnan(x); }

void CentredDifferences(std::span<float> d, std::span<const float> y) {
  const std::size_t n = y.size();
  if (n < 2) {
    // No difference can be formed from fewer than two values.
    for (std::size_t k = 0; k < n; ++k) d[k] = 0.0f;
    return;
  }
  d[0] = y[1] - y[0];
  d[n - 1] = y[n - 1] - y[n - 2];
  for (std::size_t k = 1; k + 1 < n; ++k) d[k] = (y[k + 1] - y[k - 1]) / 2.0f;
}

void LineThroughTwoPoints(FixedArray<float, 2>& result, float x1, float y1, float x2, float y2) {
  const float slope = (y2 - y1) / (x2 - x1);
  result(1) = slope;
  result(2) = y1 - slope * x1;
}

void LineThroughTwoPointsChecked(FixedArray<float, 2>& result, const FixedArray<float, 2>& p1,
                                 const FixedArray<float, 2>& p2, int& flag) {
  const float x1 = p1(1), y1 = p1(2), x2 = p2(1), y2 = p2(2);
  if (std::fabs(x1 - x2) <= 1.1920929e-7f) {
    flag = 1;
    result(1) = 0.0f;
    result(2) = 0.0f;
    return;
  }
  flag = 0;
  result(1) = (y2 - y1) / (x2 - x1);
  result(2) = (x1 * y2 - x2 * y1) / (x1 - x2);
}

float TrapezoidIntegral(std::span<const float> x, std::span<const float> y, int i1, int i2) {
  const auto at = [](std::span<const float> v, int i) { return v[static_cast<std::size_t>(i - 1)]; };
  if (i1 == i2) return at(y, i1);
  if (i2 < i1) return 0.0f;
  float sum = 0.0f;
  for (int k = i1 + 1; k <= i2; ++k) sum = sum + (at(x, k) - at(x, k - 1)) * (at(y, k) + at(y, k - 1));
  return sum / 2.0f;
}

}  // namespace ket
