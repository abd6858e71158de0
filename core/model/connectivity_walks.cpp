#include "core/model/connectivity_walks.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "core/base/array_resize.hpp"

namespace ket {

namespace {

int ListCount(const NeighbourLists& lists) { return lists.allocated() ? static_cast<int>(lists.size()) : 0; }

// What a depth-first walk does with the member it meets.
enum class Meet { kPass, kEnter, kStop };

// Depth-first walk from start over the members of each entry in list order, as a recursive walk
// would go, with its own stack of open atoms: meet(c, k, v) decides about member k (= v) of atom c.
// The member is read when it is met, so marks set deeper in the walk are seen.
template <class Lists, class MeetMember>
void WalkDepthFirst(Lists& lists, int start, MeetMember meet) {
  struct OpenAtom {
    int atom;
    int next;  // member to look at next
  };
  std::vector<OpenAtom> stack{{start, 1}};
  while (!stack.empty()) {
    OpenAtom& top = stack.back();
    if (top.next > lists(top.atom).count) {
      stack.pop_back();
      continue;
    }
    const int c = top.atom;
    const int k = top.next++;
    const int v = lists(c).atoms(k);
    const Meet m = meet(c, k, v);
    if (m == Meet::kStop) return;
    if (m == Meet::kEnter) stack.push_back({v, 1});
  }
}

// Marks the bond from c to its k-th member v as used: the member and the first member of v's
// entry that names c.
void MarkBond(NeighbourLists& lists, int c, int k) {
  NEIGHBOUR_TYPE& from = lists(c);
  const int v = from.atoms(k);
  from.atoms(k) = -v;
  NEIGHBOUR_TYPE& to = lists(v);
  for (int m = 1; m <= to.count; ++m) {
    if (to.atoms(m) == c) {
      to.atoms(m) = -c;
      return;
    }
  }
}

// Depth-first walk from b over unmarked bonds, marking each bond it takes, until a is met.
bool WalkToTarget(int a, int b, NeighbourLists& lists) {
  bool found = false;
  WalkDepthFirst(lists, b, [&](int c, int k, int v) {
    if (v <= 0) return Meet::kPass;
    if (v == a) {
      found = true;
      return Meet::kStop;
    }
    MarkBond(lists, c, k);
    return Meet::kEnter;
  });
  return found;
}

constexpr int kMaxRingPath = 11;  // further atoms on a path
using RingPath = std::array<int, kMaxRingPath + 1>;  // w[1..n]

// The recursive step of ShortestRingPath; its depth is bounded by the path limit.
struct RingSearch {
  NeighbourLists& lists;
  int target;
  Array<int>& best_path;
  int best = 0;

  // Negates every member of atom's entry equal to value; returns the positions.
  std::vector<int> Block(int atom, int value) {
    std::vector<int> blocked;
    NEIGHBOUR_TYPE& entry = lists(atom);
    for (int m = 1; m <= entry.count; ++m) {
      if (entry.atoms(m) == value) {
        entry.atoms(m) = -value;
        blocked.push_back(m);
      }
    }
    return blocked;
  }
  void Unblock(int atom, const std::vector<int>& blocked) {
    for (const int m : blocked) lists(atom).atoms(m) = -lists(atom).atoms(m);
  }

  void Step(int c, RingPath w, int n) {
    const int members = lists(c).count;
    for (int k = 1; k <= members; ++k) {
      const int v = lists(c).atoms(k);
      if (v <= 0) continue;
      if (v == target) {
        if (best != 0 && n >= best) return;
        best = n;
        for (int t = 1; t <= n; ++t) best_path(t) = w[static_cast<std::size_t>(t)];
        return;
      }
      // These end the whole level, member by member in list order.
      if (n > kMaxRingPath - 1) return;
      if (best > 0 && n > best) return;
      if (std::find(w.begin() + 1, w.begin() + 1 + n, v) != w.begin() + 1 + n) return;
      w[static_cast<std::size_t>(n + 1)] = v;
      const std::vector<int> blocked = Block(v, c);
      Step(v, w, n + 1);
      Unblock(v, blocked);
    }
  }
};

}  // namespace

void PathExists(int a, int b, NeighbourLists& lists, bool& found) {
  found = WalkToTarget(a, b, lists);
  for (int i = 1; i <= ListCount(lists); ++i) {
    NEIGHBOUR_TYPE& entry = lists(i);
    if (entry.count <= 0) continue;
    for (int& m : entry.atoms) m = std::abs(m);
  }
}

void ShortestRingPath(int a, int b, NeighbourLists& lists, Array<int>& path, int& count) {
  if (path.size() < kMaxRingPath + 1) ResizeArray4(path, kMaxRingPath + 1);
  path.fill(0);
  count = 0;
  RingSearch search{lists, b, path};
  const int members = lists(a).count;
  for (int k = 1; k <= members; ++k) {
    const int v = lists(a).atoms(k);
    if (v <= 0) continue;
    if (v == b) {
      search.best = 0;
      break;
    }
    RingPath w{};
    w[1] = v;
    // The walk must not step straight back to a.
    const std::vector<int> blocked = search.Block(v, a);
    search.Step(v, w, 1);
    search.Unblock(v, blocked);
  }
  const int best = search.best;
  for (int t = best; t >= 1; --t) path(t + 1) = path(t);
  path(1) = a;
  count = best + 1;
}

void ShortestBondPath(int a, int b, const NeighbourLists& lists, Array<int>& path, int& count) {
  if (path.size() < kMaxRingPath + 1) ResizeArray4(path, kMaxRingPath + 1);
  count = 0;
  const int n = static_cast<int>(lists.size());
  if (a == b || a < 1 || a > n || b < 1 || b > n) return;
  // Breadth first: the first time b is met its path is a shortest one.
  std::vector<int> parent(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int> depth(static_cast<std::size_t>(n) + 1, -1);
  std::vector<int> queue = {a};
  depth[static_cast<std::size_t>(a)] = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int u = queue[head];
    const int du = depth[static_cast<std::size_t>(u)];
    if (du >= kMaxRingPath) continue;
    for (int k = 1; k <= lists(u).count; ++k) {
      const int v = lists(u).atoms(k);
      if (v <= 0 || v > n || depth[static_cast<std::size_t>(v)] >= 0) continue;
      depth[static_cast<std::size_t>(v)] = du + 1;
      parent[static_cast<std::size_t>(v)] = u;
      if (v == b) {
        count = du + 1;
        for (int t = count + 1, w = b; t >= 1; --t, w = parent[static_cast<std::size_t>(w)]) path(t) = w;
        return;
      }
      queue.push_back(v);
    }
  }
}

void CollectConnectedAtoms(const NeighbourLists& lists, int start, int excluded, int& count, Array<int>& list) {
  std::unordered_set<int> listed(list.begin(), list.end());
  WalkDepthFirst(lists, start, [&](int, int, int v) {
    if (v == excluded || !listed.insert(v).second) return Meet::kPass;
    // A list sized below the fragment grows rather than being written past its end.
    if (count + 1 > static_cast<int>(list.size())) ResizeArray4(list, std::max(2 * count, count + 1));
    list(++count) = v;
    return Meet::kEnter;
  });
}

void SplitAtBond(int k, const BondList& bonds, const NeighbourLists& lists, Array<int>& side_a, int& count_a,
                 Array<int>& side_b, int& count_b, bool& ring) {
  const int i = bonds(k).atom1;
  const int j = bonds(k).atom2;
  const auto side = [&](int from, int away, Array<int>& atoms, int& count) {
    atoms.fill(0);
    atoms(1) = from;
    count = 1;
    CollectConnectedAtoms(lists, from, away, count, atoms);
  };
  side(i, j, side_a, count_a);
  side(j, i, side_b, count_b);
  const std::unordered_set<int> on_b(side_b.data(), side_b.data() + count_b);
  ring = std::any_of(side_a.data(), side_a.data() + count_a, [&](int v) { return on_b.count(v) != 0; });
}

}  // namespace ket
