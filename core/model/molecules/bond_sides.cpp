#include "core/model/molecules/bond_sides.hpp"

#include <algorithm>
#include <span>
#include <unordered_set>

#include "core/model/connectivity_walks.hpp"
#include "core/model/molecules/fragment_dof.hpp"

namespace ket {

namespace {

// Appends atoms(1..n) as entry count + 1, growing sides when it is full.
void AppendEntry(NeighbourLists& sides, int& count, std::span<const int> atoms) {
  if (count + 1 > static_cast<int>(sides.size())) ResizeNeighbourLists(sides, count + 1);
  NEIGHBOUR_TYPE& entry = sides(++count);
  const int n = static_cast<int>(atoms.size());
  entry.count = n;
  entry.atoms.deallocate();
  if (n > 0) entry.atoms.allocate(n);
  for (int k = 1; k <= n; ++k) entry.atoms(k) = atoms[static_cast<std::size_t>(k - 1)];
}

}  // namespace

void BuildBondSideLists(const AtomArray& atoms, const NeighbourLists& lists, const BondList& bonds, int& count,
                        NeighbourLists& sides) {
  count = 0;
  const int nb = BondCount(bonds);
  if (nb == 0) return;
  ResizeNeighbourLists(sides, 2 * nb);
  const int n = std::max(AtomCount(atoms), 1);
  Array<int> side_a(n);
  Array<int> side_b(n);
  std::unordered_set<int> listed;
  for (int k = 1; k <= nb; ++k) {
    int count_a = 0;
    int count_b = 0;
    bool ring = false;
    SplitAtBond(k, bonds, lists, side_a, count_a, side_b, count_b, ring);
    if (ring) continue;
    AppendEntry(sides, count, std::span<const int>(side_a.data(), static_cast<std::size_t>(count_a)));
    AppendEntry(sides, count, std::span<const int>(side_b.data(), static_cast<std::size_t>(count_b)));
    listed.insert(side_a.data(), side_a.data() + count_a);
    listed.insert(side_b.data(), side_b.data() + count_b);
  }
  // Groups whose bonds all lie on rings gave no entry above: they are listed whole.
  FragmentVector groups;
  int ngroups = 0;
  BuildFragmentsFromBonds(atoms, &bonds, lists, ngroups, groups);
  for (const FRAGMENT_TYPE& g : groups) {
    if (g.natoms <= 2) continue;
    const bool seen = std::any_of(g.members.begin(), g.members.end(), [&](int m) { return listed.count(m) != 0; });
    if (seen) continue;
    AppendEntry(sides, count, std::span<const int>(g.members.data(), g.members.size()));
    listed.insert(g.members.begin(), g.members.end());
  }
  ResizeNeighbourLists(sides, count);
}

}  // namespace ket
