#include "core/base/numerics/sorting.hpp"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/numerics/vector_blocks.hpp"

namespace ket {

namespace {

// Exchange form: gaps n div 2^k down to 1; for each gap, passes over j = 1 .. n - g (skipping
// j < lower) until a pass exchanges nothing.
template <class Seq>
void ExchangeShellSort(Seq& s, int n, int lower = 1) {
  if (n <= 1) return;
  int g = n;
  do {
    g = std::max(g / 2, 1);
    bool exchanged;
    do {
      exchanged = false;
      for (int j = std::max(lower, 1); j <= n - g; ++j) {
        if (s.OutOfOrder(j, j + g)) {
          s.Swap(j, j + g);
          exchanged = true;
        }
      }
    } while (exchanged);
  } while (g > 1);
}

// Insertion form: with P the smallest power of two >= 4 and >= n, gaps halved from
// min(3P/4 - 1, n); one gapped straight-insertion pass per gap.
template <class Seq>
void InsertionShellSort(Seq& s, int n) {
  int p = 4;
  while (p < n) p *= 2;
  int g = std::min(3 * p / 4 - 1, n);
  do {
    g = g / 2;
    if (g < 1) return;
    for (int i = 1; i <= n - g; ++i) {
      if (!s.OutOfOrder(i, i + g)) continue;
      s.Save(i + g);
      s.Move(i, i + g);
      int k = i - g;
      while (k > 0 && s.SavedOutOfOrder(k)) {
        s.Move(k, k + g);
        k -= g;
      }
      s.Restore(k + g);
    }
  } while (g > 1);
}

// Keys with an optional companion (an empty companion is not moved). Reals are out of order by
// the sign of their difference, as the sorts were defined; integers by direct comparison, which
// gives the same sign without overflow.
template <class K, class C = int>
class KeyedSequence {
 public:
  KeyedSequence(VectorRef<K> keys, VectorRef<C> companion, bool descending)
      : keys_(keys), companion_(companion), descending_(descending) {}

  bool OutOfOrder(int a, int b) const { return Wrong(keys_(a), keys_(b)); }
  bool SavedOutOfOrder(int k) const { return Wrong(keys_(k), saved_key_); }
  void Swap(int a, int b) {
    std::swap(keys_(a), keys_(b));
    if (HasCompanion()) std::swap(companion_(a), companion_(b));
  }
  void Save(int i) {
    saved_key_ = keys_(i);
    if (HasCompanion()) saved_companion_ = companion_(i);
  }
  void Move(int from, int to) {
    keys_(to) = keys_(from);
    if (HasCompanion()) companion_(to) = companion_(from);
  }
  void Restore(int to) {
    keys_(to) = saved_key_;
    if (HasCompanion()) companion_(to) = saved_companion_;
  }

 private:
  bool HasCompanion() const { return companion_.size() > 0; }
  bool Wrong(K a, K b) const {
    if constexpr (std::is_floating_point_v<K>) {
      const K d = a - b;
      return descending_ ? d < 0 : d > 0;
    } else {
      return descending_ ? a < b : a > b;
    }
  }

  VectorRef<K> keys_;
  VectorRef<C> companion_;
  bool descending_;
  K saved_key_{};
  C saved_companion_{};
};

template <class K>
VectorRef<K> NoCompanion() {
  return VectorRef<K>(nullptr, 0);
}

template <class C>
void ExchangeSortWithCompanion(int flag, std::span<float> keys, int lower, int n, std::span<C> companion) {
  KeyedSequence<float, C> s(keys, companion, flag < 0);
  ExchangeShellSort(s, n, lower);
}

template <class C>
void InsertionSortWithCompanion(bool descending, std::span<float> keys, std::span<C> companion, int n) {
  KeyedSequence<float, C> s(keys, companion, descending);
  InsertionShellSort(s, n);
}

// The first n keys, as scratch sized to the call.
std::vector<float> KeyCopy(std::span<const float> keys, int n) {
  return std::vector<float>(keys.begin(), keys.begin() + std::max(n, 0));
}

// Records of a given length inside one long array, keyed on one of their values (1-based
// within the record; key < 0 descending). Reals are out of order by the sign of their
// difference, integers by direct comparison.
template <class T>
class RecordSequence {
 public:
  RecordSequence(std::span<T> records, int first, int length, int key)
      : values_(records), first_(first), length_(length), key_(std::abs(key)), descending_(key < 0) {}

  bool OutOfOrder(int a, int b) const {
    const T ka = Value(a, key_);
    const T kb = Value(b, key_);
    if constexpr (std::is_floating_point_v<T>) {
      return (ka - kb) * (descending_ ? -1.0f : 1.0f) > 0;
    } else {
      return descending_ ? ka < kb : ka > kb;
    }
  }
  void Swap(int a, int b) {
    for (int v = 1; v <= length_; ++v) std::swap(Value(a, v), Value(b, v));
  }

 private:
  T& Value(int record, int v) const { return values_(first_ + length_ * (record - 1) + v - 1); }

  VectorRef<T> values_;
  int first_;
  int length_;
  int key_;
  bool descending_;
};

// Rows keyed by offset: k >= 0 the element at offset k ascending, k < 0 the element at offset
// -k - 1 descending.
template <class T>
void SortRowsByOffset(std::span<T> values, int first, int rows, int row_length, int key) {
  RecordSequence<T> s(values, first, row_length, key >= 0 ? key + 1 : key);
  ExchangeShellSort(s, rows);
}

// Rows of a table stored row after row, keyed on value k; the row being inserted waits in a
// buffer of ncol values. With swap_equal the insertion starts unless the pair is strictly in
// order, so equal keys met as a pair are exchanged; otherwise only a pair strictly out of order
// starts it. The walk back moves rows only while the waiting key is strictly beyond theirs.
class TableRowSequence {
 public:
  TableRowSequence(std::span<float> table, int ncol, int k, bool descending, bool swap_equal)
      : table_(table), ncol_(ncol), k_(k), descending_(descending), swap_equal_(swap_equal),
        buffer_(static_cast<std::size_t>(std::max(ncol, 0))) {}

  bool OutOfOrder(int a, int b) const {
    const float ka = Value(a, k_);
    const float kb = Value(b, k_);
    if (swap_equal_) return descending_ ? !(ka > kb) : !(kb > ka);
    const float d = ka - kb;
    return descending_ ? d < 0 : d > 0;
  }
  bool SavedOutOfOrder(int row) const {
    const float waiting = buffer_[static_cast<std::size_t>(k_ - 1)];
    return descending_ ? waiting > Value(row, k_) : waiting < Value(row, k_);
  }
  void Save(int row) {
    for (int v = 1; v <= ncol_; ++v) buffer_[static_cast<std::size_t>(v - 1)] = Value(row, v);
  }
  void Move(int from, int to) {
    for (int v = 1; v <= ncol_; ++v) Value(to, v) = Value(from, v);
  }
  void Restore(int row) {
    for (int v = 1; v <= ncol_; ++v) Value(row, v) = buffer_[static_cast<std::size_t>(v - 1)];
  }

 private:
  float& Value(int row, int v) const { return table_((row - 1) * ncol_ + v); }

  VectorRef<float> table_;
  int ncol_;
  int k_;
  bool descending_;
  bool swap_equal_;
  std::vector<float> buffer_;
};

}  // namespace

void ShellSortReals(int flag, std::span<float> x, int n) {
  KeyedSequence<float> s(x, NoCompanion<int>(), flag < 0);
  ExchangeShellSort(s, n);
}

void ShellSortRealsWithCompanion(int flag, std::span<float> keys, int lower, int n, std::span<int> companion) {
  ExchangeSortWithCompanion(flag, keys, lower, n, companion);
}
void ShellSortRealsWithCompanion(int flag, std::span<float> keys, int lower, int n, std::span<float> companion) {
  ExchangeSortWithCompanion(flag, keys, lower, n, companion);
}

void SortCompanionByKeys(int flag, std::span<const float> keys, std::span<int> companion, int n) {
  std::vector<float> copy = KeyCopy(keys, n);
  ExchangeSortWithCompanion(flag, std::span<float>(copy), 1, n, companion);
}
void SortCompanionByKeys(int flag, std::span<const float> keys, std::span<float> companion, int n) {
  std::vector<float> copy = KeyCopy(keys, n);
  ExchangeSortWithCompanion(flag, std::span<float>(copy), 1, n, companion);
}

void SortRecordsByKey(std::span<float> records, int /*size*/, int first, int n, int length, int key) {
  RecordSequence<float> s(records, first, length, key);
  ExchangeShellSort(s, n);
}

void SortIntRowsByColumn(std::span<int> values, int first, int row_count, int row_length, int key) {
  SortRowsByOffset(values, first, row_count, row_length, key);
}
void SortRealRowsByColumn(std::span<float> values, int first, int row_count, int row_length, int key) {
  SortRowsByOffset(values, first, row_count, row_length, key);
}

void ShellSortPairAscending(std::span<float> keys, std::span<int> companion, int n) {
  InsertionSortWithCompanion(false, keys, companion, n);
}
void ShellSortPairAscending(std::span<float> keys, std::span<float> companion, int n) {
  InsertionSortWithCompanion(false, keys, companion, n);
}

void SortCompanionDescending(std::span<const float> keys, std::span<int> companion, int n) {
  std::vector<float> copy = KeyCopy(keys, n);
  InsertionSortWithCompanion(true, std::span<float>(copy), companion, n);
}
void SortCompanionDescending(std::span<const float> keys, std::span<float> companion, int n) {
  std::vector<float> copy = KeyCopy(keys, n);
  InsertionSortWithCompanion(true, std::span<float>(copy), companion, n);
}
void SortCompanionAscending(std::span<const float> keys, std::span<int> companion, int n) {
  std::vector<float> copy = KeyCopy(keys, n);
  InsertionSortWithCompanion(false, std::span<float>(copy), companion, n);
}
void SortCompanionAscending(std::span<const float> keys, std::span<float> companion, int n) {
  std::vector<float> copy = KeyCopy(keys, n);
  InsertionSortWithCompanion(false, std::span<float>(copy), companion, n);
}

void SortCopyDescending(std::span<const float> keys, std::span<int> companion, std::span<float> copy, int n) {
  std::copy_n(keys.begin(), std::max(n, 0), copy.begin());
  InsertionSortWithCompanion(true, copy, companion, n);
}
void SortCopyDescending(std::span<const float> keys, std::span<float> companion, std::span<float> copy, int n) {
  std::copy_n(keys.begin(), std::max(n, 0), copy.begin());
  InsertionSortWithCompanion(true, copy, companion, n);
}

void ShellSortIntPairDescending(std::span<int> keys, std::span<int> companion, int n) {
  KeyedSequence<int, int> s(keys, companion, true);
  InsertionShellSort(s, n);
}

void ShellSortInt8Descending(std::span<std::int64_t> x, int n) {
  KeyedSequence<std::int64_t> s(x, NoCompanion<int>(), true);
  InsertionShellSort(s, n);
}

void SortTableRowsByKey(std::span<float> table, int ncol, int k, int nrows, int /*declared_rows*/, int flag) {
  TableRowSequence s(table, ncol, k, flag > 0, true);
  InsertionShellSort(s, nrows);
}

void SortTableRowsDescending(std::span<float> table, int ncol, int nrows, int k) {
  if (nrows <= 1) return;
  TableRowSequence s(table, ncol, k, true, false);
  InsertionShellSort(s, nrows);
}

}  // namespace ket
