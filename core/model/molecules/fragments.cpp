#include "core/model/molecules/fragments.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/io/io_units.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/connectivity_walks.hpp"
#include "core/model/molecules/fragment_dof.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

void ResizeFragmentVector(FragmentVector& fragments, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(fragments, n, keep.value_or(true), true, FRAGMENT_TYPE{});
}

void ResizeFragmentVectorKeep(FragmentVector& fragments, int n) { ResizeFragmentVector(fragments, n, true); }

int FragmentCount(const FragmentVector& fragments) {
  return fragments.allocated() ? static_cast<int>(fragments.size()) : 0;
}

void CopyFragment(const FRAGMENT_TYPE& source, FRAGMENT_TYPE& target) {
  if (&source != &target) target = source;
}

void SwapFragments(FRAGMENT_TYPE& a, FRAGMENT_TYPE& b) {
  if (&a != &b) std::swap(a, b);
}

namespace {

bool HasMember(const FRAGMENT_TYPE& fragment, int n) {
  for (const int m : fragment.members) {
    if (m == n) return true;
  }
  return false;
}

}  // namespace

int FindFragmentOfAtom(const FragmentVector& fragments, int n) {
  for (int k = 1; k <= FragmentCount(fragments); ++k) {
    if (HasMember(fragments(k), n)) return k;
  }
  return 0;
}

int FragmentSizeOfAtom(const FragmentVector& fragments, int n) {
  const int k = FindFragmentOfAtom(fragments, n);
  return k == 0 ? 0 : fragments(k).natoms;
}

void WriteDofListTitle(int unit, std::string_view title, std::string_view heading) {
  const std::string rule = "  " + std::string(80, '-');
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, rule);
  UnitWriteLine(unit, std::string(15, ' ') + std::string(title));
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, "  " + std::string(heading));
  UnitWriteLine(unit, rule);
}

void GroupAtomsIntoFragments(const AtomArray& atoms, const BondList& bonds, int& nfrag, FragmentVector& fragments) {
  const int n = AtomCount(atoms);
  nfrag = 0;
  if (n == 0) return;
  // A bond to an atom outside the array would lead the walks out of the neighbour lists.
  std::vector<BOND_TYPE> kept;
  for (const BOND_TYPE& b : bonds) {
    if (b.atom1 >= 1 && b.atom1 <= n && b.atom2 >= 1 && b.atom2 <= n) kept.push_back(b);
  }
  BondList inside;
  ResizeBondArray(inside, static_cast<int>(kept.size()));
  for (std::size_t k = 0; k < kept.size(); ++k) inside(static_cast<long>(k) + 1) = kept[k];
  NeighbourLists lists;
  BuildNeighbourLists(n, inside, lists);
  std::vector<int> number(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    if (lists(i).count == 0) number[static_cast<std::size_t>(i)] = ++nfrag;
  }
  // Each walk leaves out the other atom of the bond; the two together cover the bond's group.
  Array<int> side;
  const auto mark = [&](int from, int away, int k) {
    ResizeArray4(side, 1, false);
    side(1) = from;
    int count = 1;
    CollectConnectedAtoms(lists, from, away, count, side);
    for (int u = 1; u <= count; ++u) number[static_cast<std::size_t>(side(u))] = k;
  };
  for (int b = 1; b <= BondCount(inside); ++b) {
    const int i = inside(b).atom1;
    const int j = inside(b).atom2;
    if (number[static_cast<std::size_t>(i)] != 0) continue;
    ++nfrag;
    mark(i, j, nfrag);
    mark(j, i, nfrag);
  }
  std::vector<std::vector<int>> groups(static_cast<std::size_t>(nfrag) + 1);
  for (int i = 1; i <= n; ++i) groups[static_cast<std::size_t>(number[static_cast<std::size_t>(i)])].push_back(i);
  for (int k = 1; k <= nfrag; ++k) AppendFragment(fragments, atoms, groups[static_cast<std::size_t>(k)]);
}

}  // namespace ket
