// The index sort (the permutation that orders keys ascending, keys untouched) and the numerical
// first derivative by Ridders' extrapolation of central differences.
#pragma once

#include <functional>
#include <span>

namespace ket {

// index such that keys(index(1)) <= keys(index(2)) <= ...; positions count from 1. Quicksort with
// median-of-three partitioning, stretches of at most 15 finished by straight insertion; not
// stable. index must be as long as keys.
void indexx(std::span<const float> keys, std::span<int> index);
void indexx_int(std::span<const int> keys, std::span<int> index);

// First derivative of func at x from central differences with first step h (not zero), each
// further step h / 1.4^k; err receives the error estimate. At most 20 calls of func.
float dfridr(const std::function<float(float)>& func, float x, float h, float& err);

}  // namespace ket
