// Arrays indexed as the crystallographic formulas write them: from 1 (or a given lower bound)
// in every dimension, stored by columns, in one contiguous block that FFTW and the CCP4
// library can take directly. Bounds are checked when KET_BOUNDS_CHECK is defined.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

namespace ket {

// Lower and upper bound of one dimension, as in a Fortran declaration a(lo:hi).
struct Bounds {
  long lo = 1;
  long hi = 0;
  Bounds() = default;
  Bounds(long upper) : lo(1), hi(upper) {}  // NOLINT: a plain extent means 1..extent
  Bounds(long lower, long upper) : lo(lower), hi(upper) {}
  long extent() const { return hi >= lo ? hi - lo + 1 : 0; }
};

namespace detail {
[[noreturn]] inline void ArrayIndexFault(int dim, long index, long lo, long hi) {
  std::fprintf(stderr, "array index %ld out of bounds %ld:%ld in dimension %d\n", index, lo, hi, dim);
  std::abort();
}
}  // namespace detail

// A dynamic array of rank R with per-dimension lower bounds. Like a Fortran allocatable:
// empty until allocated, sizes fixed until reallocated or resized.
template <class T, int R = 1>
class Array {
  static_assert(R >= 1 && R <= 7, "rank 1 to 7");

 public:
  using value_type = T;
  static constexpr int rank = R;

  Array() { clear_shape(); }
  template <class... B>
    requires(sizeof...(B) == R)
  explicit Array(B... bounds) {
    allocate(bounds...);
  }

  // allocate(n) or allocate(Bounds{0, n}); contents are value-initialised.
  template <class... B>
    requires(sizeof...(B) == R)
  void allocate(B... bounds) {
    std::array<Bounds, R> b{Bounds(bounds)...};
    allocate_bounds(b);
  }
  void allocate_bounds(const std::array<Bounds, R>& b) {
    std::size_t total = 1;
    for (int d = 0; d < R; ++d) {
      lo_[d] = b[d].lo;
      ext_[d] = b[d].extent();
      total *= static_cast<std::size_t>(ext_[d]);
    }
    stride_[0] = 1;
    for (int d = 1; d < R; ++d) stride_[d] = stride_[d - 1] * ext_[d - 1];
    data_.assign(total, T{});
    allocated_ = true;
  }
  void deallocate() {
    std::vector<T>().swap(data_);
    clear_shape();
  }
  bool allocated() const { return allocated_; }

  template <class... I>
    requires(sizeof...(I) == R)
  T& operator()(I... idx) {
    return data_[offset(static_cast<long>(idx)...)];
  }
  template <class... I>
    requires(sizeof...(I) == R)
  const T& operator()(I... idx) const {
    return data_[offset(static_cast<long>(idx)...)];
  }

  // Total element count, or the extent of dimension dim (1-based, as SIZE(a, dim)).
  long size() const { return static_cast<long>(data_.size()); }
  long size(int dim) const { return ext_[dim - 1]; }
  long lbound(int dim = 1) const { return lo_[dim - 1]; }
  long ubound(int dim = 1) const { return lo_[dim - 1] + ext_[dim - 1] - 1; }
  Bounds bounds(int dim = 1) const { return Bounds(lbound(dim), ubound(dim)); }
  bool empty() const { return data_.empty(); }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  // Storage order iteration (by columns).
  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }
  void fill(const T& v) { data_.assign(data_.size(), v); }

  // Element at 0-based storage position k (column-major), for loops over the whole block.
  T& flat(std::size_t k) { return data_[k]; }
  const T& flat(std::size_t k) const { return data_[k]; }

  // Gives up the storage to a caller that rebuilds the array (the resizing routines).
  std::vector<T>& storage() { return data_; }

 private:
  void clear_shape() {
    allocated_ = false;
    for (int d = 0; d < R; ++d) {
      lo_[d] = 1;
      ext_[d] = 0;
      stride_[d] = 0;
    }
  }
  template <class... I>
  std::size_t offset(I... idx) const {
    const long ix[R] = {idx...};
    long off = 0;
    for (int d = 0; d < R; ++d) {
      long k = ix[d] - lo_[d];
#ifdef KET_BOUNDS_CHECK
      if (k < 0 || k >= ext_[d]) detail::ArrayIndexFault(d + 1, ix[d], lo_[d], lo_[d] + ext_[d] - 1);
#endif
      off += k * stride_[d];
    }
    return static_cast<std::size_t>(off);
  }

  std::vector<T> data_;
  long lo_[R];
  long ext_[R];
  long stride_[R];
  bool allocated_ = false;
};

// A fixed-extent array, 1-based in every dimension, stored by columns inside the object.
// FixedArray<float, 3, 3> is a 3x3 matrix m(i, j) as the formulas write it.
template <class T, long... Ext>
class FixedArray {
  static constexpr int R = sizeof...(Ext);
  static constexpr std::array<long, R> ext_{Ext...};
  static constexpr std::size_t total_ = (static_cast<std::size_t>(Ext) * ...);

 public:
  using value_type = T;
  static constexpr int rank = R;

  FixedArray() : data_{} {}
  // Values in storage order (by columns).
  FixedArray(std::initializer_list<T> values) : data_{} {
    std::size_t k = 0;
    for (const T& v : values) {
      if (k < total_) data_[k++] = v;
    }
  }

  template <class... I>
    requires(sizeof...(I) == R)
  T& operator()(I... idx) {
    return data_[offset(static_cast<long>(idx)...)];
  }
  template <class... I>
    requires(sizeof...(I) == R)
  const T& operator()(I... idx) const {
    return data_[offset(static_cast<long>(idx)...)];
  }

  static constexpr long size() { return static_cast<long>(total_); }
  static constexpr long size(int dim) { return ext_[dim - 1]; }
  static constexpr long lbound(int = 1) { return 1; }
  static constexpr long ubound(int dim = 1) { return ext_[dim - 1]; }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }
  void fill(const T& v) { data_.fill(v); }
  T& flat(std::size_t k) { return data_[k]; }
  const T& flat(std::size_t k) const { return data_[k]; }

  friend bool operator==(const FixedArray& a, const FixedArray& b) { return a.data_ == b.data_; }

 private:
  template <class... I>
  static std::size_t offset(I... idx) {
    const long ix[R] = {idx...};
    long off = 0;
    long stride = 1;
    for (int d = 0; d < R; ++d) {
      long k = ix[d] - 1;
#ifdef KET_BOUNDS_CHECK
      if (k < 0 || k >= ext_[d]) detail::ArrayIndexFault(d + 1, ix[d], 1, ext_[d]);
#endif
      off += k * stride;
      stride *= ext_[d];
    }
    return static_cast<std::size_t>(off);
  }

  std::array<T, total_> data_;
};

}  // namespace ket
