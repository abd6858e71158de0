#include "core/model/bonds/alternating_bonds.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/model/bond_deletion.hpp"

namespace ket {

namespace {

constexpr int kNoDouble = 1;
constexpr int kHasDouble = 2;

void Spread(BondList& a, const NeighbourLists& adjacent, int from, Array<int>& state, Array<int>& visited,
            bool backward) {
  const NEIGHBOUR_TYPE& next = adjacent(from);
  for (int step = 1; step <= next.count; ++step) {
    const int j = next.atoms(backward ? next.count + 1 - step : step);
    if (a(j).order != kCandidateBond) continue;
    if (state(a(j).atom1) != kHasDouble && state(a(j).atom2) != kHasDouble) {
      a(j).order = kAlternatingDouble;
      state(a(j).atom1) = kHasDouble;
      state(a(j).atom2) = kHasDouble;
    } else {
      a(j).order = kAlternatingSingle;
    }
    visited(j) = 1;
    Spread(a, adjacent, j, state, visited, backward);
  }
}

int Score(const BondList& a, const std::vector<int>& system, const Array<int>& z) {
  int score = 0;
  for (const int k : system) score += detail::ConjugatedBondScore(a(k), z);
  return score;
}

}  // namespace

namespace detail {

int ConjugatedBondScore(const BOND_TYPE& bond, const Array<int>& atomic_numbers) {
  constexpr int kCarbon = 6;
  constexpr int kNitrogen = 7;
  constexpr int kCarbonCarbon = 8;
  constexpr int kCarbonNitrogen = 6;
  if (bond.order != kAlternatingDouble) return 0;
  const int z1 = atomic_numbers(bond.atom1);
  const int z2 = atomic_numbers(bond.atom2);
  if (z1 == kCarbon && z2 == kCarbon) return kCarbonCarbon;
  if ((z1 == kCarbon && z2 == kNitrogen) || (z1 == kNitrogen && z2 == kCarbon)) return kCarbonNitrogen;
  return 0;
}

}  // namespace detail

void StartAlternation(BondList& candidates, const NeighbourLists& adjacent, int start, Array<int>& state,
                      Array<int>& visited) {
  PropagateAlternation(candidates, adjacent, start, state, visited, false);
}

void PropagateAlternation(BondList& candidates, const NeighbourLists& adjacent, int start, Array<int>& state,
                          Array<int>& visited, bool backward) {
  Spread(candidates, adjacent, start, state, visited, backward);
}

void CandidateAdjacency(const BondList& candidates, int n_atoms, NeighbourLists& adjacent) {
  const int na = BondCount(candidates);
  ResizeNeighbourLists(adjacent, na, false);
  std::vector<std::vector<int>> at(static_cast<std::size_t>(std::max(n_atoms, 0)) + 1);
  for (int k = 1; k <= na; ++k) {
    at[static_cast<std::size_t>(candidates(k).atom1)].push_back(k);
    if (candidates(k).atom2 != candidates(k).atom1) at[static_cast<std::size_t>(candidates(k).atom2)].push_back(k);
  }
  for (int k = 1; k <= na; ++k) {
    std::vector<int> next = at[static_cast<std::size_t>(candidates(k).atom1)];
    const std::vector<int>& other = at[static_cast<std::size_t>(candidates(k).atom2)];
    next.insert(next.end(), other.begin(), other.end());
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    next.erase(std::remove(next.begin(), next.end(), k), next.end());
    NEIGHBOUR_TYPE& entry = adjacent(k);
    entry.count = static_cast<int>(next.size());
    if (entry.count > 0) {
      entry.atoms.allocate(entry.count);
      std::copy(next.begin(), next.end(), entry.atoms.data());
    }
  }
}

void ResolveAlternatingBonds(BondList& bonds, const Array<int>& atomic_numbers, int n_atoms, int n_bonds) {
  constexpr int kNitrogen = 7;
  BondList a;
  std::vector<int> key;
  for (int k = 1; k <= n_bonds; ++k) key.push_back(bonds(k).order == kCandidateBond ? 1 : 0);
  if (n_bonds > 0) {
    a.allocate(n_bonds);
    for (int k = 1; k <= n_bonds; ++k) a(k) = bonds(k);
  }
  DeleteBondsWithKey(a, key, 0);
  const int na = BondCount(a);
  if (na == 0) return;
  NeighbourLists lists;
  BuildNeighbourLists(n_atoms, a, lists);
  NeighbourLists adjacent;
  CandidateAdjacency(a, n_atoms, adjacent);
  // Candidates at a branch point of the candidate graph.
  Array<int> branch(na);
  for (int k = 1; k <= na; ++k) branch(k) = lists(a(k).atom1).count == 3 || lists(a(k).atom2).count == 3 ? 1 : 0;

  Array<int> state(n_atoms);
  Array<int> visited(na);
  for (int k = 1; k <= na; ++k) {
    if (a(k).order != kCandidateBond) continue;
    a(k).order = kAlternatingSingle;
    state.fill(kNoDouble);
    visited.fill(0);
    visited(k) = 1;
    StartAlternation(a, adjacent, k, state, visited);
    std::vector<int> system;
    bool has_nitrogen = false;
    bool has_branch = false;
    for (int j = 1; j <= na; ++j) {
      if (visited(j) == 0) continue;
      system.push_back(j);
      has_nitrogen = has_nitrogen || atomic_numbers(a(j).atom1) == kNitrogen || atomic_numbers(a(j).atom2) == kNitrogen;
      has_branch = has_branch || branch(j) != 0;
    }
    if (system.size() == 1) {
      a(k).order = kAlternatingDouble;
      continue;
    }
    // Other starts and directions may give a better distribution; without nitrogen or a branch
    // point they all score alike, and one other start is enough.
    int best = Score(a, system, atomic_numbers);
    std::vector<int> kept;
    for (const int j : system) kept.push_back(a(j).order);
    const bool try_all = has_nitrogen || has_branch;
    for (int pass = 1; pass <= 2; ++pass) {
      bool stop = false;
      for (std::size_t i = 0; i < system.size(); ++i) {
        const int s = system[i];
        if (pass == 1 && s == k) continue;
        for (const int j : system) a(j).order = kCandidateBond;
        a(s).order = kAlternatingSingle;
        state.fill(kNoDouble);
        PropagateAlternation(a, adjacent, s, state, visited, pass == 2);
        const int score = Score(a, system, atomic_numbers);
        if (score > best) {
          best = score;
          for (std::size_t t = 0; t < system.size(); ++t) kept[t] = a(system[t]).order;
        }
        if (!try_all && pass == 1 && i == 1) {
          stop = true;
          break;
        }
      }
      if (stop) break;
    }
    for (std::size_t t = 0; t < system.size(); ++t) a(system[t]).order = kept[t];
  }
  int next = 0;
  for (int k = 1; k <= n_bonds; ++k) {
    if (bonds(k).order == kCandidateBond) bonds(k).order = a(++next).order;
  }
}

}  // namespace ket
