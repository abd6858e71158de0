// Small array routines shared across the core: equality of real matrices and vectors within a
// tolerance, integer list tests, arrays of 512-character texts, arrays of (x, value) pairs kept
// in ascending x, and a few numerical one-liners on real data.
#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// Only the extents of a are compared; a b smaller than a is unequal rather than read beyond its
// end. Indices count from each array's own lower bounds.
template <class MatrixA, class MatrixB>
bool RealMatricesEqual(const MatrixA& a, const MatrixB& b) {
  if (a.size(1) > 0 && a.size(2) > 0 && (b.size(1) < a.size(1) || b.size(2) < a.size(2))) return false;
  for (long j = 1; j <= a.size(2); ++j) {
    for (long i = 1; i <= a.size(1); ++i) {
      const float d = a(a.lbound(1) + i - 1, a.lbound(2) + j - 1) - b(b.lbound(1) + i - 1, b.lbound(2) + j - 1);
      if (!(std::fabs(d) < 1e-5f)) return false;
    }
  }
  return true;
}

template <class VectorA, class VectorB>
bool RealArraysEqual(const VectorA& a, const VectorB& b) {
  if (b.size(1) < a.size(1)) return false;
  for (long i = 1; i <= a.size(1); ++i) {
    if (!(std::fabs(a(a.lbound(1) + i - 1) - b(b.lbound(1) + i - 1)) < 1e-5f)) return false;
  }
  return true;
}

template <class VectorA, class VectorB>
bool IntArraysEqual(const VectorA& a, const VectorB& b) {
  if (b.size(1) < a.size(1)) return false;
  for (long i = 1; i <= a.size(1); ++i) {
    if (a(a.lbound(1) + i - 1) != b(b.lbound(1) + i - 1)) return false;
  }
  return true;
}

// False when a is shorter than b; otherwise true when every element of b occurs in a.
template <class VectorA, class VectorB>
bool IntListContains(const VectorA& a, const VectorB& b) {
  if (a.size(1) < b.size(1)) return false;
  for (long k = 1; k <= b.size(1); ++k) {
    const auto wanted = b(b.lbound(1) + k - 1);
    bool found = false;
    for (long i = 1; i <= a.size(1) && !found; ++i) found = a(a.lbound(1) + i - 1) == wanted;
    if (!found) return false;
  }
  return true;
}

// Resizes an array of 512-character texts; new texts are all blank.
void ResizeText512Array(Array<std::string>& a, int n, bool keep = true);

// One element of a pair array: x, kept in ascending order, and a 4-byte value that these
// routines only copy.
struct XValuePair {
  float x = 0.0f;
  float value = 0.0f;
  friend bool operator==(const XValuePair&, const XValuePair&) = default;
};
using PairArray = Array<XValuePair>;

// Index (from 1) of the element of the ascending x nearest to v; equal distances give the upper.
int NearestSortedIndex(std::span<const float> x, float v);
// Keeps the pairs whose x lie within the given bounds; a range without any x changes nothing.
void CropPairsToRange(PairArray& pairs, std::optional<float> lower, std::optional<float> upper);
// Inserts before position (1..n), or appends without one; other positions change nothing.
void InsertPair(PairArray& pairs, const XValuePair& pair, std::optional<int> position = std::nullopt);
void InsertPairs(PairArray& pairs, std::span<const XValuePair> more, std::optional<int> position = std::nullopt);
// Removes the pair at position (1 or more); a position at or beyond n drops the last pair.
void RemovePair(PairArray& pairs, int position);

bool IsNaNReal(float x);
// d(1) = y(2) - y(1), d(n) = y(n) - y(n-1), central differences between; d as long as y.
void CentredDifferences(std::span<float> d, std::span<const float> y);
// result(1) = slope, result(2) = intercept of the line through (x1, y1) and (x2, y2).
void LineThroughTwoPoints(FixedArray<float, 2>& result, float x1, float y1, float x2, float y2);
// As above from two (x, y) points; flag 1 and zero results when the x are within 2^-23.
void LineThroughTwoPointsChecked(FixedArray<float, 2>& result, const FixedArray<float, 2>& p1,
                                 const FixedArray<float, 2>& p2, int& flag);
// Trapezoid integral of y over x from index i1 to i2 (from 1); y(i1) when i1 = i2, 0 when i2 < i1.
float TrapezoidIntegral(std::span<const float> x, std::span<const float> y, int i1, int i2);

}  // namespace ket
