// Resizing of the core's growable one-dimensional arrays. One rule for every element kind:
// n = 0 releases the array; an unallocated array is allocated with extent max(n, 0); an allocated
// one gets new storage of extent max(n, 0) and, when keep is true (the default), its leading
// elements. The result always has lower bound 1. New numbers are zero and new texts blank.
#pragma once

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/base/arrays.hpp"

namespace ket {

void ResizeArray4(Array<int>& a, int n, bool keep = true);
void ResizeArray8(Array<double>& a, int n, bool keep = true);
void ResizeArray4B(Array<float>& a, int n, bool keep = true);
// Texts of max(L, 0) characters; kept texts are cut or blank-padded to L, new ones are blank.
void ResizeCharArray(Array<std::string>& a, int n, std::optional<bool> keep, int L);
// Resizes a, then b, each as ResizeArray4B.
void ResizeArrayPair(Array<float>& a, Array<float>& b, int n, bool keep = true);

// Extent of an allocated array, 0 for an unallocated one.
int RealArrayCount(const Array<float>& a);
int TextArrayCount(const Array<std::string>& a);

namespace detail {

// Ends the run when new storage cannot be had.
[[noreturn]] void ResizeAllocationFailed();

// The common rule. fresh_when_same: with keep false and n equal to the current extent, release
// and allocate anew (true) or leave the array as it is (false). fill is the value of every new
// element; a kept element becomes keep_element(old element).
template <class T, class KeepElement = std::identity>
void ResizeWithRule(Array<T>& a, int n, bool keep, bool fresh_when_same, const T& fill,
                    KeepElement keep_element = {}) {
  if (n == 0) {
    if (a.allocated()) a.deallocate();
    return;
  }
  const int extent = std::max(n, 0);
  const auto fresh = [&](Array<T>& b) {
    try {
      b.allocate(extent);
    } catch (const std::bad_alloc&) {
      ResizeAllocationFailed();
    }
    b.fill(fill);
  };
  if (!a.allocated()) {
    fresh(a);
    return;
  }
  const int current = static_cast<int>(a.size());
  if (n == current && (keep || !fresh_when_same)) return;
  Array<T> b;
  fresh(b);
  if (keep) {
    const int kept = std::min(current, extent);
    for (int k = 0; k < kept; ++k) {
      const auto pos = static_cast<std::size_t>(k);
      b.flat(pos) = keep_element(std::move(a.flat(pos)));
    }
  }
  a = std::move(b);
}

}  // namespace detail

// Records of sixteen 4-byte components (the reflection records). New records are zero.
template <class Record>
  requires(sizeof(Record) == 64 && std::is_trivially_copyable_v<Record>)
void ResizeArray64(Array<Record>& a, int n, bool keep = true) {
  detail::ResizeWithRule(a, n, keep, false, Record{});
}

// 8-byte records of two 4-byte components, the first a real (the (x, value) pairs).
template <class Record>
  requires(sizeof(Record) == 8 && std::is_trivially_copyable_v<Record>)
void ResizeArray8B(Array<Record>& a, int n, bool keep = true) {
  detail::ResizeWithRule(a, n, keep, false, Record{});
}

}  // namespace ket
