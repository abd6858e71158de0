#include "core/model/bonds/rings.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/model/bond_deletion.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/connectivity_walks.hpp"
#include "core/model/geometry.hpp"

namespace ket {

namespace {

// Larger ring systems than this, with more than kDenseBondsPerAtom bonds per atom, are skipped:
// the depth-first ring search would take too long on them.
constexpr int kLargeSystemAtoms = 100;
constexpr int kDenseBondsPerAtom = 6;

bool OnClosedPath(int a, int from, NeighbourLists& lists) {
  bool found = false;
  PathExists(a, from, lists, found);
  return found;
}

bool Contains(const std::vector<int>& list, int a) { return std::find(list.begin(), list.end(), a) != list.end(); }

void AppendBond(BondList& bonds, const BOND_TYPE& bond) {
  const int n = BondCount(bonds) + 1;
  ResizeBondArray(bonds, n, true);
  bonds(n) = bond;
}

// Flags the bonds that lie on no closed path (bridges) by one depth-first search per component
// that keeps, for every atom, the earliest atom its subtree reaches over a bond other than the
// one it was entered by (Tarjan, SIAM J. Comput. 1 (1972) 146). Two bonds between the same pair
// close a path between them. Bonds of an atom to itself, or naming an atom outside the model,
// are flagged too: they close no ring among the model's atoms.
std::vector<char> BridgeFlags(int n, const BondList& bonds) {
  const int nb = BondCount(bonds);
  std::vector<char> bridge(static_cast<std::size_t>(nb) + 1, 0);
  std::vector<std::vector<std::pair<int, int>>> incident(static_cast<std::size_t>(n) + 1);  // (atom, bond)
  for (int k = 1; k <= nb; ++k) {
    const int a = bonds(k).atom1;
    const int b = bonds(k).atom2;
    if (a == b || a < 1 || b < 1 || a > n || b > n) {
      bridge[static_cast<std::size_t>(k)] = 1;
      continue;
    }
    incident[static_cast<std::size_t>(a)].emplace_back(b, k);
    incident[static_cast<std::size_t>(b)].emplace_back(a, k);
  }
  std::vector<int> order(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int> low(static_cast<std::size_t>(n) + 1, 0);
  struct Open {
    int atom;
    int entered_by;  // bond position, 0 for a root
    std::size_t next = 0;
  };
  int visited = 0;
  for (int root = 1; root <= n; ++root) {
    if (order[static_cast<std::size_t>(root)] != 0) continue;
    order[static_cast<std::size_t>(root)] = low[static_cast<std::size_t>(root)] = ++visited;
    std::vector<Open> stack = {{root, 0}};
    while (!stack.empty()) {
      Open& top = stack.back();
      const auto& edges = incident[static_cast<std::size_t>(top.atom)];
      if (top.next < edges.size()) {
        const auto [v, k] = edges[top.next++];
        if (k == top.entered_by) continue;
        if (order[static_cast<std::size_t>(v)] == 0) {
          order[static_cast<std::size_t>(v)] = low[static_cast<std::size_t>(v)] = ++visited;
          stack.push_back({v, k});
        } else {
          low[static_cast<std::size_t>(top.atom)] =
              std::min(low[static_cast<std::size_t>(top.atom)], order[static_cast<std::size_t>(v)]);
        }
        continue;
      }
      const Open done = top;
      stack.pop_back();
      if (stack.empty()) break;
      const int parent = stack.back().atom;
      low[static_cast<std::size_t>(parent)] =
          std::min(low[static_cast<std::size_t>(parent)], low[static_cast<std::size_t>(done.atom)]);
      if (low[static_cast<std::size_t>(done.atom)] > order[static_cast<std::size_t>(parent)]) {
        bridge[static_cast<std::size_t>(done.entered_by)] = 1;
      }
    }
  }
  return bridge;
}

// Neighbour lists of the given atoms from the bonds among them (every other list must already be
// empty): the partners of each atom in bond order, as BuildNeighbourLists makes them, without
// touching the lists of the rest of a large model.
void SystemLists(const std::vector<int>& members, const BondList& bonds, NeighbourLists& lists) {
  for (const int a : members) lists(a).count = 0;
  const auto append = [&](int a, int b) {
    NEIGHBOUR_TYPE& entry = lists(a);
    if (entry.count + 1 > static_cast<int>(entry.atoms.size())) ResizeArray4(entry.atoms, 2 * entry.count + 4);
    entry.atoms(++entry.count) = b;
  };
  for (const BOND_TYPE& bond : bonds) {
    append(bond.atom1, bond.atom2);
    append(bond.atom2, bond.atom1);
  }
}

// The longest run of ring atoms with exactly two neighbours that follow each other in ring order
// (cyclically); of runs of equal length the first found is kept.
std::vector<int> LongestTwoConnectedRun(const std::vector<int>& ring, const NeighbourLists& lists) {
  const std::size_t m = ring.size();
  std::vector<int> best;
  for (std::size_t k = 0; k < m; ++k) {
    if (lists(ring[k]).count != 2) continue;
    std::vector<int> run;
    for (std::size_t t = 0; t < m && lists(ring[(k + t) % m]).count == 2; ++t) run.push_back(ring[(k + t) % m]);
    if (run.size() > best.size()) best = run;
  }
  return best;
}

// Takes the rings of one ring system (the atoms numbered s) one at a time: the ring through the
// atom with fewest ring bonds is stored, then its two-connected run of atoms leaves the graph;
// a branch atom (three or four ring bonds) leaves for one pass only. Returns false when the ring
// list is full and the whole search must end.
bool TakeRingsOfSystem(const std::vector<int>& members, const BondList& ring_bonds, const std::vector<int>& system,
                       int s, NeighbourLists& lists, RingList& rings, int capacity, int& count) {
  const int m = static_cast<int>(members.size());
  std::vector<BOND_TYPE> own;
  for (const BOND_TYPE& bond : ring_bonds) {
    if (system[static_cast<std::size_t>(bond.atom1)] == s) own.push_back(bond);
  }
  BondList bonds;
  if (!own.empty()) {
    bonds.allocate(static_cast<long>(own.size()));
    std::copy(own.begin(), own.end(), bonds.data());
  }
  SystemLists(members, bonds, lists);
  if (m > kLargeSystemAtoms && BondCount(bonds) > kDenseBondsPerAtom * m) return true;

  int remaining = m;
  int pending = 0;
  std::vector<BOND_TYPE> saved;
  Array<int> path;
  while (true) {
    int c = 0;
    for (const int a : members) {
      const int k = lists(a).count;
      if (k > 1 && (c == 0 || k < lists(c).count)) c = a;
    }
    if (c == 0 || lists(c).count > 4) return true;
    int length = 0;
    ShortestRingPath(c, c, lists, path, length);
    const std::vector<int> ring(path.data(), path.data() + length);
    if (count == capacity) return false;
    if (length > 2) {
      IndexList& stored = rings(++count);
      stored.atoms.allocate(length);
      std::copy(ring.begin(), ring.end(), stored.atoms.data());
      stored.count = length;
    }
    // The branch atom taken out in the previous pass comes back, without its bonds to this
    // pass's centre and to atoms that have left the graph.
    if (pending != 0) {
      for (const BOND_TYPE& bond : saved) {
        const int other = bond.atom1 == pending ? bond.atom2 : bond.atom1;
        if (other != c && lists(other).count != 0) AppendBond(bonds, bond);
      }
      SystemLists(members, bonds, lists);
      pending = 0;
      ++remaining;
    }
    std::vector<int> removed;
    const int kc = lists(c).count;
    if (kc == 3 || kc == 4) {
      IndexArray positions;
      int np = 0;
      CollectBondsOfAtom(bonds, c, positions, np);
      saved.clear();
      for (int k = 1; k <= np; ++k) saved.push_back(bonds(positions(k)));
      pending = c;
      removed = {c};
    } else {
      removed = LongestTwoConnectedRun(ring, lists);
      if (removed.empty()) return true;
    }
    if (static_cast<int>(removed.size()) == remaining) return true;
    CompactNeighbourLists(lists, removed);
    // Ring atoms left with fewer than three bonds that no longer lie on a closed path go too.
    bool examined = false;
    for (const int a : ring) {
      if (Contains(removed, a) || lists(a).count >= 3) continue;
      examined = true;
      if (!OnClosedPath(a, a, lists)) {
        removed.push_back(a);
        lists(a).count = 0;
      }
    }
    if (pending != 0 && !examined) return true;
    remaining -= static_cast<int>(removed.size());
    if (remaining <= 0) return true;
    SubsetBonds(bonds, removed);
    SystemLists(members, bonds, lists);
  }
}

Position At(const AtomArray& atoms, int a) { return Position(atoms(a).xyz); }

}  // namespace

void FindRings(const AtomArray& atoms, const BondList& bonds, RingList& rings, int& count) {
  ResizeNeighbourLists(rings, 0);
  count = 0;
  const int n = AtomCount(atoms);
  if (n == 0 || BondCount(bonds) == 0) return;

  // Only the ring bonds are kept: a bond on no closed path can be in no ring, and an atom all of
  // whose bonds are such bridges is on no closed path.
  const std::vector<char> bridge = BridgeFlags(n, bonds);
  std::vector<BOND_TYPE> kept;
  for (int k = 1; k <= BondCount(bonds); ++k) {
    if (bridge[static_cast<std::size_t>(k)] == 0) kept.push_back(bonds(k));
  }
  if (kept.empty()) return;
  BondList work;
  work.allocate(static_cast<long>(kept.size()));
  std::copy(kept.begin(), kept.end(), work.data());
  NeighbourLists lists;
  BuildNeighbourLists(n, work, lists);

  // Ring systems: atoms joined through ring bonds, numbered in the order of their lowest atom.
  // Every bond left lies on a closed path, so an atom reaches another one without using a bond
  // twice exactly when the two hang together: a plain search of the component does.
  std::vector<int> system(static_cast<std::size_t>(n) + 1, 0);
  int nsys = 0;
  for (int i = 1; i <= n; ++i) {
    if (system[static_cast<std::size_t>(i)] != 0 || lists(i).count == 0) continue;
    ++nsys;
    system[static_cast<std::size_t>(i)] = nsys;
    std::vector<int> open = {i};
    while (!open.empty()) {
      const int a = open.back();
      open.pop_back();
      for (int k = 1; k <= lists(a).count; ++k) {
        const int b = lists(a).atoms(k);
        if (system[static_cast<std::size_t>(b)] != 0) continue;
        system[static_cast<std::size_t>(b)] = nsys;
        open.push_back(b);
      }
    }
  }

  // Independent rings (the cycle rank): ring bonds - ring atoms + systems. Where no atom has more
  // than four ring bonds this is one ring per system, one for every two three-connected atoms and
  // one for every four-connected atom; a metal with five or six chelate ring bonds adds its own.
  int ring_atoms = 0;
  for (int i = 1; i <= n; ++i) {
    if (lists(i).count > 0) ++ring_atoms;
  }
  const int capacity = BondCount(work) - ring_atoms + nsys;
  ResizeNeighbourLists(rings, capacity, false);

  std::vector<std::vector<int>> members(static_cast<std::size_t>(nsys) + 1);
  for (int i = 1; i <= n; ++i) {
    if (system[static_cast<std::size_t>(i)] != 0)
      members[static_cast<std::size_t>(system[static_cast<std::size_t>(i)])].push_back(i);
  }
  // Each system is searched alone: the lists of every other atom are empty meanwhile.
  for (int i = 1; i <= n; ++i) lists(i).count = 0;
  for (int s = 1; s <= nsys; ++s) {
    const std::vector<int>& own = members[static_cast<std::size_t>(s)];
    const bool go_on = TakeRingsOfSystem(own, work, system, s, lists, rings, capacity, count);
    for (const int a : own) lists(a).count = 0;
    if (!go_on) break;
  }
}

float RingMeanTorsion(const AtomArray& atoms, const IndexList& ring) {
  const int m = ring.count;
  if (m < 1) return 0.0f;
  const auto member = [&](int i) { return ring.atoms((i - 1 + 2 * m) % m + 1); };
  float sum = 0.0f;
  for (int i = 1; i <= m; ++i) {
    sum += std::fabs(TorsionAngle(At(atoms, member(i - 1)), At(atoms, member(i)), At(atoms, member(i + 1)),
                                  At(atoms, member(i + 2))));
  }
  return sum / static_cast<float>(m);
}

bool RingIsPlanar(const AtomArray& atoms, const IndexList& ring) {
  constexpr float kSmallRingLimit = 10.0f;  // degrees, rings of up to five atoms
  constexpr float kLargeRingLimit = 15.0f;
  const float limit = ring.count <= 5 ? kSmallRingLimit : kLargeRingLimit;
  return RingMeanTorsion(atoms, ring) <= limit;
}

}  // namespace ket
