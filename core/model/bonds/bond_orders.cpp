#include "core/model/bonds/bond_orders.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "core/base/services/run_values.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_upkeep.hpp"
#include "core/model/bonds/alternating_bonds.hpp"
#include "core/model/bonds/rings.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

constexpr int kHydrogen = 1;
constexpr int kCarbon = 6;
constexpr int kNitrogen = 7;
constexpr int kOxygen = 8;
constexpr int kFluorine = 9;
constexpr int kPhosphorus = 15;
constexpr int kSulfur = 16;
constexpr int kChlorine = 17;
constexpr int kBromine = 35;
constexpr int kIodine = 53;

constexpr float kLinearAngle = 170.0f;            // degrees
constexpr float kTrigonalAngle = 120.0f;          // degrees
constexpr float kTrigonalTolerance = 3.0f;        // degrees
constexpr float kPlanarTorsionTolerance = 15.0f;  // degrees
constexpr float kCoplanarVolume = 0.9f;           // cubic Angstrom
constexpr float kDoubleBondTolerance = 0.15f;     // Angstrom

constexpr std::array<GroupTemplate, 9> kGroupTemplates = {{
    {3, kNitrogen, {kCarbon, kOxygen, kOxygen, 0}, {1, 2, 2, 0}, {4, 1, 1, 0}},
    {3, kCarbon, {kCarbon, kOxygen, kCarbon, 0}, {1, 2, 1, 0}, {4, 1, 4, 0}},
    {3, kCarbon, {kOxygen, kOxygen, kCarbon, 0}, {20, 20, 1, 0}, {1, 2, 4, 0}},
    {3, kCarbon, {kOxygen, kNitrogen, kCarbon, 0}, {2, 1, 1, 0}, {1, 3, 4, 0}},
    {3, kCarbon, {kNitrogen, kNitrogen, kCarbon, 0}, {20, 20, 1, 0}, {2, 3, 4, 0}},
    {3, kCarbon, {kNitrogen, kNitrogen, kNitrogen, 0}, {20, 20, 20, 0}, {2, 3, 3, 0}},
    {4, kPhosphorus, {kOxygen, kOxygen, kOxygen, kOxygen}, {20, 20, 20, 1}, {1, 1, 1, 2}},
    {4, kPhosphorus, {kOxygen, kOxygen, kOxygen, kCarbon}, {20, 20, 20, 1}, {1, 1, 1, 4}},
    {4, kSulfur, {kOxygen, kOxygen, kNitrogen, kCarbon}, {2, 2, 1, 1}, {1, 1, 3, 4}},
}};

// Template numbers (from 1) tried for each kind of centre, in order.
constexpr std::array<int, 1> kNitrogenTries = {1};
constexpr std::array<int, 5> kCarbonTries = {2, 3, 4, 5, 6};
constexpr std::array<int, 2> kPhosphorusTries = {7, 8};
constexpr std::array<int, 1> kSulfurTries = {9};

Position At(const AtomArray& atoms, int a) { return Position(atoms(a).xyz); }

int Count(const NeighbourLists& lists, int a) { return lists(a).count; }

// The atoms' neighbours (1..count of a's list).
int Neighbour(const NeighbourLists& lists, int a, int k) { return lists(a).atoms(k); }

float AngleDegrees(const AtomArray& atoms, int a, int centre, int b) {
  return CartAngle(At(atoms, a), At(atoms, centre), At(atoms, b)) * kRadiansToDegrees;
}

bool FlatCentre(const AtomArray& cartesian, const NeighbourLists& lists, int x) {
  return FourPointsCoplanar(At(cartesian, x), At(cartesian, Neighbour(lists, x, 1)),
                            At(cartesian, Neighbour(lists, x, 2)), At(cartesian, Neighbour(lists, x, 3)));
}

// Tries the listed templates on centre i until one fits.
template <std::size_t N>
void TryTemplates(const std::array<int, N>& tries, const AtomArray& cartesian, const Array<int>& z, BondList& bonds,
                  const NeighbourLists& lists, const BondIndex& index, int i) {
  for (const int t : tries) {
    bool matched = false;
    ApplyGroupTemplate(cartesian, z, bonds, lists, index, i, lists(i), kGroupTemplates[static_cast<std::size_t>(t - 1)],
                       matched);
    if (matched) return;
  }
}

}  // namespace

const std::array<GroupTemplate, 9>& GroupTemplates() { return kGroupTemplates; }

BondIndex::BondIndex(const BondList& bonds) {
  for (int k = 1; k <= BondCount(bonds); ++k) {
    const auto a = static_cast<std::uint32_t>(std::min(bonds(k).atom1, bonds(k).atom2));
    const auto b = static_cast<std::uint32_t>(std::max(bonds(k).atom1, bonds(k).atom2));
    positions_[(std::uint64_t{a} << 32) | b] = k;
  }
}

int BondIndex::operator()(int a, int b) const {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  const auto found = positions_.find((std::uint64_t{lo} << 32) | hi);
  return found == positions_.end() ? 0 : found->second;
}

bool AngleIsLinear(Position p1, Position p2, Position p3) {
  return CartAngle(p1, p2, p3) * kRadiansToDegrees >= kLinearAngle;
}

bool FourPointsCoplanar(Position p, Position a, Position b, Position c) {
  const Vec3 pa = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
  const Vec3 pb = {b[0] - p[0], b[1] - p[1], b[2] - p[2]};
  const Vec3 pc = {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
  const Vec3 n = CrossProduct(pb, pc);
  return std::fabs(pa[0] * n[0] + pa[1] * n[1] + pa[2] * n[2]) <= kCoplanarVolume;
}

namespace detail {

bool MultipleBondAllowed(const AtomArray& cartesian, const BOND_TYPE& bond, const NeighbourLists& lists) {
  const int a = bond.atom1;
  const int b = bond.atom2;
  const int na = Count(lists, a);
  const int nb = Count(lists, b);
  if (na == 1 && nb == 1) return true;
  if (na == 1 || nb == 1) {
    const int x = na == 1 ? b : a;
    if (Count(lists, x) == 3) return FlatCentre(cartesian, lists, x);
    if (Count(lists, x) == 2) {
      const float angle = AngleDegrees(cartesian, Neighbour(lists, x, 1), x, Neighbour(lists, x, 2));
      return std::fabs(angle - kTrigonalAngle) <= kTrigonalTolerance;
    }
    return false;
  }
  // The substituents of a double bond lie in its plane: some torsion u-a-b-v near 0 or 180.
  float best = 360.0f;
  for (int i = 1; i <= na; ++i) {
    const int u = Neighbour(lists, a, i);
    if (u == b) continue;
    for (int j = 1; j <= nb; ++j) {
      const int v = Neighbour(lists, b, j);
      if (v == a) continue;
      const float t = TorsionAngle(At(cartesian, u), At(cartesian, a), At(cartesian, b), At(cartesian, v));
      best = std::min(best, std::min({std::fabs(t), std::fabs(180.0f - t), std::fabs(-180.0f - t)}));
    }
  }
  return best <= kPlanarTorsionTolerance;
}

}  // namespace detail

void ApplyGroupTemplate(const AtomArray& cartesian, const Array<int>& z, BondList& bonds, const NeighbourLists& lists,
                        const BondIndex& index, int centre, const IndexList& neighbours, const GroupTemplate& group,
                        bool& matched) {
  matched = false;
  if (z(centre) != group.centre) return;
  const int k = group.neighbours;
  std::array<int, 4> slot = {};
  for (int s = 0; s < k; ++s) {
    for (int e = 1; e <= std::min(k, neighbours.count); ++e) {
      const int atom = neighbours.atoms(e);
      if (z(atom) != group.element[static_cast<std::size_t>(s)] ||
          Count(lists, atom) > group.limit[static_cast<std::size_t>(s)] ||
          std::find(slot.begin(), slot.begin() + s, atom) != slot.begin() + s) {
        continue;
      }
      slot[static_cast<std::size_t>(s)] = atom;
      break;
    }
    if (slot[static_cast<std::size_t>(s)] == 0) return;
  }
  std::array<bool, 4> handled = {};
  for (int s = 0; s < k; ++s) {
    if (handled[static_cast<std::size_t>(s)]) continue;
    const int order = group.order[static_cast<std::size_t>(s)];
    const int atom = slot[static_cast<std::size_t>(s)];
    if (order == kDelocalisedSlot) {
      // One double bond, to the group's atom nearest the centre; single bonds to the others.
      int nearest = 0;
      float shortest = 0.0f;
      for (int g = 0; g < k; ++g) {
        if (group.order[static_cast<std::size_t>(g)] != kDelocalisedSlot) continue;
        handled[static_cast<std::size_t>(g)] = true;
        const float d = CartDistance(At(cartesian, centre), At(cartesian, slot[static_cast<std::size_t>(g)]));
        if (nearest == 0 || d < shortest) {
          nearest = slot[static_cast<std::size_t>(g)];
          shortest = d;
        }
      }
      for (int g = 0; g < k; ++g) {
        if (group.order[static_cast<std::size_t>(g)] != kDelocalisedSlot) continue;
        const int member = slot[static_cast<std::size_t>(g)];
        bonds(index(centre, member)).order = member == nearest ? kBondDouble : kBondSingle;
      }
      continue;
    }
    BOND_TYPE& bond = bonds(index(centre, atom));
    if (order == kBondDouble && !BondFitsOrder(bond, kBondDouble, z(bond.atom1), z(bond.atom2), kDoubleBondTolerance)) {
      return;
    }
    bond.order = order;
    for (int e = 1; e <= Count(lists, atom); ++e) {
      const int other = Neighbour(lists, atom, e);
      if (other != centre && z(other) != kCarbon) bonds(index(atom, other)).order = kBondSingle;
    }
  }
  matched = true;
}

void AssignBondOrders(const AtomArray& atoms, BondList& bonds) {
  const int n = AtomCount(atoms);
  const int nb = BondCount(bonds);
  if (n == 0 || nb == 0) return;

  Array<int> z(n);
  for (int i = 1; i <= n; ++i) z(i) = AtomicNumberOfAtom(atoms(i));
  for (BOND_TYPE& bond : bonds) bond.order = 0;
  NeighbourLists lists;
  BuildNeighbourLists(n, bonds, lists);
  const auto ends = [&](int k) { return std::array<int, 2>{bonds(k).atom1, bonds(k).atom2}; };

  // Without carbon, nitrogen, phosphorus or sulfur (a metal oxide, a salt) every bond is single.
  if (!AnyAtomWithAtomicNumber(atoms, kCarbon) && !AnyAtomWithAtomicNumber(atoms, kNitrogen) &&
      !AnyAtomWithAtomicNumber(atoms, kPhosphorus) && !AnyAtomWithAtomicNumber(atoms, kSulfur)) {
    for (BOND_TYPE& bond : bonds) bond.order = kBondSingle;
    return;
  }

  // Monovalent atoms, then divalent oxygen and sulfur: single bonds.
  for (int k = 1; k <= nb; ++k) {
    for (const int a : ends(k)) {
      const int e = z(a);
      if (e == kHydrogen || e == kFluorine || e == kChlorine || e == kBromine || e == kIodine) {
        bonds(k).order = kBondSingle;
      }
    }
  }
  for (int k = 1; k <= nb; ++k) {
    for (const int a : ends(k)) {
      if ((z(a) == kOxygen || z(a) == kSulfur) && Count(lists, a) == 2) bonds(k).order = kBondSingle;
    }
  }

  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, OrthMatrixCz(std::span<const float, 6>(CurrentCell.data(), 6)));
  const BondIndex index(bonds);

  // Linear ends o-m-t (t with one neighbour, m with two): a nitrile o-C#N, or a diazo group
  // C=N=N on a three-connected carbon.
  for (int k = 1; k <= nb; ++k) {
    if (bonds(k).order != 0) continue;
    int m = bonds(k).atom1;
    int t = bonds(k).atom2;
    if (Count(lists, t) == 2 && Count(lists, m) == 1) std::swap(m, t);
    if (Count(lists, m) != 2 || Count(lists, t) != 1) continue;
    const int o = Neighbour(lists, m, 1) == t ? Neighbour(lists, m, 2) : Neighbour(lists, m, 1);
    if (!AngleIsLinear(At(cartesian, o), At(cartesian, m), At(cartesian, t))) continue;
    if (z(m) == kNitrogen && z(t) == kNitrogen && z(o) == kCarbon && Count(lists, o) == 3) {
      bonds(index(o, m)).order = kBondDouble;
      bonds(index(m, t)).order = kBondDouble;
    } else {
      bonds(index(o, m)).order = kBondSingle;
      bonds(index(m, t)).order = kBondTriple;
    }
  }

  // Four-connected phosphorus (phosphate, phosphonate) and sulfur (sulfonamide).
  for (int i = 1; i <= n; ++i) {
    if (Count(lists, i) != 4) continue;
    if (z(i) == kPhosphorus) TryTemplates(kPhosphorusTries, cartesian, z, bonds, lists, index, i);
    if (z(i) == kSulfur) TryTemplates(kSulfurTries, cartesian, z, bonds, lists, index, i);
  }

  // Flat rings of atoms with at most three neighbours are aromatic: their open bonds become
  // candidates of the alternation.
  RingList rings;
  int ring_count = 0;
  FindRings(cartesian, bonds, rings, ring_count);
  std::vector<bool> aromatic(static_cast<std::size_t>(n) + 1, false);
  for (int r = 1; r <= ring_count; ++r) {
    const IndexList& ring = rings(r);
    bool open = true;
    for (int k = 1; k <= ring.count; ++k) open = open && Count(lists, ring.atoms(k)) <= 3;
    if (!open || !RingIsPlanar(cartesian, ring)) continue;
    for (int k = 1; k <= ring.count; ++k) {
      BOND_TYPE& bond = bonds(index(ring.atoms(k), ring.atoms(k % ring.count + 1)));
      if (bond.order == 0) bond.order = kCandidateBond;
      aromatic[static_cast<std::size_t>(ring.atoms(k))] = true;
    }
  }
  // A three-connected nitrogen (pyrrole) or a sulfur of an aromatic ring gives its lone pair to
  // the ring: all its bonds are single bonds of the system.
  for (int i = 1; i <= n; ++i) {
    if (!aromatic[static_cast<std::size_t>(i)]) continue;
    if ((z(i) == kNitrogen && Count(lists, i) == 3) || z(i) == kSulfur) {
      for (int e = 1; e <= Count(lists, i); ++e) bonds(index(i, Neighbour(lists, i, e))).order = kAlternatingSingle;
    }
  }

  // Flat three-connected centres outside aromatic rings: the group table.
  for (int i = 1; i <= n; ++i) {
    if (Count(lists, i) != 3 || aromatic[static_cast<std::size_t>(i)] || !FlatCentre(cartesian, lists, i)) continue;
    if (z(i) == kCarbon) TryTemplates(kCarbonTries, cartesian, z, bonds, lists, index, i);
    if (z(i) == kNitrogen) TryTemplates(kNitrogenTries, cartesian, z, bonds, lists, index, i);
  }

  // Quinones: a six-membered ring with exactly two carbonyl carbons has C=O double bonds and
  // single bonds from them into the ring.
  for (int r = 1; r <= ring_count; ++r) {
    const IndexList& ring = rings(r);
    if (ring.count != 6) continue;
    std::vector<int> carbonyl;
    for (int k = 1; k <= ring.count; ++k) {
      const int c = ring.atoms(k);
      if (z(c) != kCarbon || Count(lists, c) != 3) continue;
      for (int e = 1; e <= 3; ++e) {
        const int o = Neighbour(lists, c, e);
        if (z(o) == kOxygen && !aromatic[static_cast<std::size_t>(o)]) {
          carbonyl.push_back(c);
          break;
        }
      }
    }
    if (carbonyl.size() != 2) continue;
    for (const int c : carbonyl) {
      for (int e = 1; e <= 3; ++e) {
        const int other = Neighbour(lists, c, e);
        bonds(index(c, other)).order = aromatic[static_cast<std::size_t>(other)] ? kBondSingle : kBondDouble;
      }
    }
  }

  // The remaining bonds by length: a bond that is short enough for a multiple bond, between atoms
  // of at most three neighbours whose geometry allows one, is a candidate of the alternation.
  for (int k = 1; k <= nb; ++k) {
    BOND_TYPE& bond = bonds(k);
    if (bond.order != 0) continue;
    if (BondOrderOfBond(bond, z(bond.atom1), z(bond.atom2)) == kBondSingle) {
      bond.order = kBondSingle;
      continue;
    }
    const bool few = Count(lists, bond.atom1) <= 3 && Count(lists, bond.atom2) <= 3;
    bond.order = few && detail::MultipleBondAllowed(cartesian, bond, lists) ? kCandidateBond : kBondSingle;
  }

  ResolveAlternatingBonds(bonds, z, n, nb);
  for (BOND_TYPE& bond : bonds) {
    if (bond.order == kAlternatingSingle)
      bond.order = kBondAlternatingSingle;
    else if (bond.order == kAlternatingDouble)
      bond.order = kBondAlternatingDouble;
    else if (bond.order == 0)
      bond.order = kBondSingle;
  }
}

}  // namespace ket
