// The subset generator of the polyhedron search: the candidate faces of a polyhedron are the
// 3-subsets of its vertex positions, in lexicographic order. The generator keeps its place
// between calls in one run-wide state.
#pragma once

#include <span>

#include "core/base/arrays.hpp"

namespace ket {

// State of the k-subset generator between calls: the last head value and the length of the tail
// that changes next. Every enumeration starts with a call for its first subset.
struct SubsetGeneratorState {
  int head = 0;
  int tail = 0;
};
extern SubsetGeneratorState SubsetGenerator;
void ResetSubsetGenerator();

// The k-subset of 1..n that follows subset in lexicographic order; more false on entry asks for
// the first, more false on return means this was the last. k < 1 clears subset.
void NextKSubset(int n, int k, std::span<int> subset, bool& more);
// Every 3-subset of 1..n in lexicographic order, column m of table (3 x C(n, 3)) the m-th.
void ListThreeSubsets(Array<int, 2>& table, int n);

}  // namespace ket
