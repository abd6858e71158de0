#include "core/model/molecules/fragment_bonds.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/services/run_values.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/geometry.hpp"

namespace ket {

namespace {

constexpr float kLengthTolerance = 0.3f;  // A, about the nominal length of the order
constexpr float kAngleLimit = 55.0f;      // degrees: a sharper angle makes the new bond implausible
constexpr float kNewBondSigma = 0.3f;
constexpr int kHighestOrder = 3;
constexpr int kTabulatedElements = 111;

// Whether the pair's distance d fits the first bond order tabulated for it. An atom without
// species (Z = 0) fits nothing.
bool FitsTabulatedLength(int za, int zb, float d) {
  if (za < 1 || zb < 1 || za > kTabulatedElements || zb > kTabulatedElements) return false;
  for (int order = 1; order <= kHighestOrder; ++order) {
    const float length = NominalBondLength(order, za, zb);
    if (length > 0.0f && std::fabs(length - d) <= kLengthTolerance) return true;
  }
  return false;
}

}  // namespace

bool BondAnglesAboveLimit(int a, int b, const BondList& bonds, int nbonds, const AtomArray& cart, float limit) {
  const auto degrees = [&](int p, int q, int r) {
    return CartAngle(cart(p).xyz, cart(q).xyz, cart(r).xyz) * kRadiansToDegrees;
  };
  for (int k = 1; k <= nbonds; ++k) {
    const BOND_TYPE& bond = bonds(k);
    if (bond.atom1 == a || bond.atom2 == a) {
      const int p = bond.atom1 == a ? bond.atom2 : bond.atom1;
      if (!(degrees(p, a, b) > limit)) return false;
    }
    if (bond.atom1 == b || bond.atom2 == b) {
      const int q = bond.atom1 == b ? bond.atom2 : bond.atom1;
      if (!(degrees(a, b, q) > limit)) return false;
    }
  }
  return true;
}

void BuildInterFragmentBonds(const FragmentVector& fragments, const AtomArray& atoms, BondList& bonds) {
  const int nfrag = FragmentCount(fragments);
  if (nfrag < 2) return;
  const int natoms = AtomCount(atoms);
  AtomArray cart;
  CopyAtomsTransformed(atoms, cart, SharedMatrixB);
  int count = BondCount(bonds);
  int capacity = count + natoms;
  ResizeBondArray(bonds, capacity, true);
  for (int i = 1; i < nfrag; ++i) {
    for (int j = i + 1; j <= nfrag; ++j) {
      for (const int a : fragments(i).members) {
        for (const int b : fragments(j).members) {
          const float d = CartDistance(cart(a).xyz, cart(b).xyz);
          if (!FitsTabulatedLength(AtomicNumberOfAtom(atoms(a)), AtomicNumberOfAtom(atoms(b)), d)) continue;
          if (!BondAnglesAboveLimit(a, b, bonds, count, cart, kAngleLimit)) continue;
          ++count;
          if (count > capacity) {
            // Grows by half the atom count; never less than the record about to be written.
            capacity =
                std::max(count, static_cast<int>(static_cast<float>(capacity) + 0.5f * static_cast<float>(natoms)));
            ResizeBondArray(bonds, capacity, true);
          }
          bonds(count) = BOND_TYPE{a, b, d, kNewBondSigma, 0};
        }
      }
    }
  }
  ResizeBondArray(bonds, count, true);
}

void FragmentInternalBonds(const FRAGMENT_TYPE& fragment, const BondList& bonds, BondList& fragment_bonds) {
  const int n = BondCount(bonds);
  if (n < 1) return;
  ResizeBondArray(fragment_bonds, n, false);
  const auto position = [&](int atom) {
    for (int u = 1; u <= static_cast<int>(fragment.members.size()); ++u) {
      if (fragment.members(u) == atom) return u;
    }
    return 0;
  };
  int count = 0;
  for (const BOND_TYPE& bond : bonds) {
    const int u = position(bond.atom1);
    if (u == 0) continue;
    const int v = position(bond.atom2);
    if (v == 0) continue;
    fragment_bonds(++count) = BOND_TYPE{u, v, bond.distance, bond.sigma, 0};
  }
  ResizeBondArray(fragment_bonds, count, true);
}

}  // namespace ket
