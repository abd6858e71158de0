#include "core/model/bonds/rings.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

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

// Position of the first member of a's list equal to b, 0 when there is none.
int MemberPosition(const NeighbourLists& lists, int a, int b) {
  for (int k = 1; k <= lists(a).count; ++k) {
    if (lists(a).atoms(k) == b) return k;
  }
  return 0;
}

void AppendBond(BondList& bonds, const BOND_TYPE& bond) {
  const int n = BondCount(bonds) + 1;
  ResizeBondArray(bonds, n, true);
  bonds(n) = bond;
}

// Removes from the working bonds every bridge: a bond whose two atoms stay apart once its link
// is switched off, so that it lies on no closed path.
void RemoveBridges(int n, BondList& work, NeighbourLists& lists) {
  const int nw = BondCount(work);
  std::vector<int> bridge(static_cast<std::size_t>(nw), 0);
  bool any = false;
  for (int k = 1; k <= nw; ++k) {
    const int a = work(k).atom1;
    const int b = work(k).atom2;
    const int ka = MemberPosition(lists, a, b);
    const int kb = MemberPosition(lists, b, a);
    if (ka == 0 || kb == 0) continue;
    lists(a).atoms(ka) = -b;
    lists(b).atoms(kb) = -a;
    if (!OnClosedPath(a, b, lists)) {
      lists(a).atoms(ka) = 0;
      lists(b).atoms(kb) = 0;
      bridge[static_cast<std::size_t>(k - 1)] = 1;
      any = true;
    }
  }
  if (!any) return;
  DeleteBondsWithKey(work, bridge, 1);
  BuildNeighbourLists(n, work, lists);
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
bool TakeRingsOfSystem(int n, int s, const std::vector<int>& system, const BondList& ring_bonds, RingList& rings,
                       int capacity, int& count) {
  std::vector<int> others;
  for (int a = 1; a <= n; ++a) {
    if (system[static_cast<std::size_t>(a)] != s) others.push_back(a);
  }
  const int m = n - static_cast<int>(others.size());
  BondList bonds;
  CopyBonds(bonds, ring_bonds);
  SubsetBonds(bonds, others);
  NeighbourLists lists;
  BuildNeighbourLists(n, bonds, lists);
  if (m > kLargeSystemAtoms && BondCount(bonds) > kDenseBondsPerAtom * m) return true;

  int remaining = m;
  int pending = 0;
  std::vector<BOND_TYPE> saved;
  Array<int> path;
  while (true) {
    int c = 0;
    for (int a = 1; a <= n; ++a) {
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
      BuildNeighbourLists(n, bonds, lists);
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
    BuildNeighbourLists(n, bonds, lists);
  }
}

Position At(const AtomArray& atoms, int a) { return Position(atoms(a).xyz); }

}  // namespace

void FindRings(const AtomArray& atoms, const BondList& bonds, RingList& rings, int& count) {
  ResizeNeighbourLists(rings, 0);
  count = 0;
  const int n = AtomCount(atoms);
  if (n == 0 || BondCount(bonds) == 0) return;

  BondList work;
  CopyBonds(work, bonds);
  NeighbourLists lists;
  BuildNeighbourLists(n, work, lists);

  // Atoms on no closed path take their bonds with them.
  std::vector<int> outside;
  for (int i = 1; i <= n; ++i) {
    if (!OnClosedPath(i, i, lists)) outside.push_back(i);
  }
  if (static_cast<int>(outside.size()) == n) return;
  if (!outside.empty()) {
    SubsetBonds(work, outside);
    BuildNeighbourLists(n, work, lists);
  }
  RemoveBridges(n, work, lists);

  // Ring systems: atoms joined through ring bonds, numbered in the order of their first atom.
  std::vector<int> system(static_cast<std::size_t>(n) + 1, 0);
  int nsys = 0;
  int last_assigner = 0;
  for (int i = 1; i <= n; ++i) {
    if (system[static_cast<std::size_t>(i)] != 0 || lists(i).count == 0) continue;
    for (int j = 1; j <= n; ++j) {
      if (system[static_cast<std::size_t>(j)] != 0 || lists(j).count == 0) continue;
      if (!OnClosedPath(i, j, lists)) continue;
      if (i != last_assigner) {
        ++nsys;
        last_assigner = i;
      }
      system[static_cast<std::size_t>(j)] = nsys;
    }
  }

  // Independent rings: one per system, plus one for every two three-connected atoms and one for
  // every four-connected atom.
  int three = 0;
  int four = 0;
  for (int i = 1; i <= n; ++i) {
    if (lists(i).count == 3) ++three;
    if (lists(i).count == 4) ++four;
  }
  const int capacity = three / 2 + nsys + four;
  ResizeNeighbourLists(rings, capacity, false);

  for (int s = 1; s <= nsys; ++s) {
    if (!TakeRingsOfSystem(n, s, system, work, rings, capacity, count)) break;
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
