#include "core/model/bond_upkeep.hpp"

#include <cmath>

#include "core/model/bond_table.hpp"
#include "core/crystal/element_table.hpp"
#include "core/model/geometry.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

int BondOrderOfBond(const BOND_TYPE& bond, int z1, int z2) {
  const float d = bond.distance;
  int order = 1;
  float best = 100.0f;
  if (BondMaxDistance(1, z1, z2) <= 0.0f) return 1;
  for (int o = 1; o <= 3 && BondMaxDistance(o, z1, z2) > 0.0f; ++o) {
    if (d < BondMinDistance(o, z1, z2) || d > BondMaxDistance(o, z1, z2)) continue;
    const float dev = std::fabs(d - NominalBondLength(o, z1, z2));
    if (dev < best) {
      order = o;
      best = dev;
    }
  }
  return order;
}

bool BondFitsOrder(const BOND_TYPE& bond, int order, int z1, int z2, float tolerance) {
  // Orders below 1 have no table cell either.
  if (order < 1 || order >= 4) return false;
  const float length = NominalBondLength(order, z1, z2);
  return length > 0.0f && std::fabs(bond.distance - length) <= tolerance;
}

bool SameBondMapped(const BOND_TYPE& first, const BOND_TYPE& second, const Array<int>& map) {
  const int a = map(first.atom1);
  const int b = map(first.atom2);
  const bool same_pair = (a == second.atom1 && b == second.atom2) || (a == second.atom2 && b == second.atom1);
  return same_pair && first.order == second.order;
}

void UpdateBondLengthsOfAtom(int a, const AtomArray& atoms, BondList& bonds, const NEIGHBOUR_TYPE& neighbours,
                             const Matrix33& g) {
  for (int k = 1; k <= neighbours.count; ++k) {
    const int m = neighbours.atoms(k);
    const int b = FindBond(bonds, a, m);
    // A neighbour without a bond in the list has nothing to update.
    if (b != 0) bonds(b).distance = FracDistance(atoms(a).xyz, atoms(m).xyz, g);
  }
}

void UpdateAnglesAtAtom(int a, const AtomArray& atoms, AngleList& angles, const Matrix33& g) {
  for (int k = 1; k <= AngleCount(angles); ++k) {
    ANGLE_TYPE& r = angles(k);
    if (r.centre != a) continue;
    r.angle = FracAngle(atoms(r.atom1).xyz, atoms(r.centre).xyz, atoms(r.atom3).xyz, g) * RadToDeg;
  }
}

void BondLengthsFromAtoms(const AtomArray& atoms, BondList& bonds, const Matrix33& g) {
  for (int k = 1; k <= BondCount(bonds); ++k) {
    BOND_TYPE& b = bonds(k);
    b.distance = FracDistance(atoms(b.atom1).xyz, atoms(b.atom2).xyz, g);
  }
}

float BondLengthOrRadiusSum(int z1, int z2) {
  if (z1 < 1 || z2 < 1 || z1 > ElementCount || z2 > ElementCount) return 0.0f;
  // The ions that follow the neutral elements in the element table have no bond-table cells.
  if (z1 > kBondTableElements || z2 > kBondTableElements) return 0.0f;
  const float length = NominalBondLength(1, z1, z2);
  if (length != 0.0f) return length;
  return ElementTable(z1).CovalentRadius + ElementTable(z2).CovalentRadius;
}

}  // namespace ket
