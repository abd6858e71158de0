// Whole-vector building blocks of the numerical routines: progressions, running sums, outer
// product, position of the first extremum and exchanges. The progressions and running sums build
// long vectors in blocks of doubling length; for reals that scheme fixes the order of the
// floating-point operations and so the last bits of the results.
#pragma once

#include <cstddef>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <vector>

#include "core/base/arrays.hpp"

namespace ket {

// A caller's vector counted from 1, as the formulas count, with a step between elements so that a
// row of a column-major matrix is a vector too. It does not own the elements.
template <class T>
class VectorRef {
 public:
  VectorRef(T* data, long n, long stride = 1) : data_(data), n_(n < 0 ? 0 : n), stride_(stride) {}
  template <std::ranges::contiguous_range R>
    requires std::is_convertible_v<std::remove_reference_t<std::ranges::range_reference_t<R>> (*)[], T (*)[]>
  VectorRef(R&& r)  // NOLINT: any contiguous vector is a vector with step 1
      : VectorRef(std::ranges::data(r), static_cast<long>(std::ranges::size(r))) {}

  T& operator()(long i) const {
#ifdef KET_BOUNDS_CHECK
    if (i < 1 || i > n_) detail::ArrayIndexFault(1, i, 1, n_);
#endif
    return data_[(i - 1) * stride_];
  }
  long size() const { return n_; }

 private:
  T* data_;
  long n_;
  long stride_;
};

// first, first + step, first + 2 step, ... (n elements; none for n <= 0).
std::vector<float> ArithmeticProgression(float first, float step, int n);
std::vector<double> ArithmeticProgression(double first, double step, int n);
std::vector<int> ArithmeticProgression(int first, int step, int n);

// first, first * factor, first * factor^2, ... (n elements; none for n <= 0).
std::vector<float> GeometricProgression(float first, float factor, int n);

// Running sums s(1) = seed + v(1), s(k) = s(k-1) + v(k); the seed is 0 when absent.
std::vector<int> CumulativeSum(std::span<const int> v, std::optional<int> seed = std::nullopt);
std::vector<float> CumulativeSum(std::span<const float> v, std::optional<float> seed = std::nullopt);

// r(i, j) = a(i) * b(j), an n x m matrix.
Array<double, 2> OuterProduct(std::span<const double> a, std::span<const double> b);

// Position (from 1) of the first smallest or largest element; 1 for an empty vector or one whose
// elements never beat the start value (all not-a-number).
int IndexOfFirstMinimum(std::span<const float> v);
int IndexOfFirstMaximum(std::span<const double> v);

void ExchangeScalars(int& x, int& y);
void ExchangeScalars(float& x, float& y);
// Exchanges the contents of two vectors of equal length element by element; either may have a
// step (a matrix row). Only the common length is touched.
void ExchangeVectors(VectorRef<double> x, VectorRef<double> y);
void ExchangeVectors(VectorRef<float> x, VectorRef<float> y);
void ExchangeVectors(VectorRef<int> x, VectorRef<int> y);

}  // namespace ket
