// The index sort: the permutation that orders keys ascending, keys untouched.
#pragma once

#include <span>

namespace ket {

// index such that keys(index(1)) <= keys(index(2)) <= ...; positions count from 1. Quicksort with
// median-of-three partitioning, stretches of at most 15 finished by straight insertion; not
// stable. index must be as long as keys.
void indexx(std::span<const float> keys, std::span<int> index);
void indexx_int(std::span<const int> keys, std::span<int> index);

}  // namespace ket
