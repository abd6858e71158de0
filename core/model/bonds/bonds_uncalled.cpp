#include "core/model/bonds/bonds_uncalled.hpp"

#include "core/model/bonds/alternating_bonds.hpp"
#include "core/model/bonds/bond_orders.hpp"

namespace ket {

int MultipleBondGeometry(const AtomArray& cartesian, const BOND_TYPE& bond, const NeighbourLists& lists) {
  constexpr int kBothEnds = 0;
  constexpr int kExcluded = 1;
  constexpr int kAllowed = 2;
  const int na = lists(bond.atom1).count;
  const int nb = lists(bond.atom2).count;
  if (na == 1 && nb == 1) return kBothEnds;
  if (na >= 4 || nb >= 4) return kExcluded;
  return detail::MultipleBondAllowed(cartesian, bond, lists) ? kAllowed : kExcluded;
}

float ConjugationScore(const BondList& bonds, const Array<int>& atomic_numbers) {
  int score = 0;
  for (const BOND_TYPE& bond : bonds) score += detail::ConjugatedBondScore(bond, atomic_numbers);
  return static_cast<float>(score);
}

}  // namespace ket
