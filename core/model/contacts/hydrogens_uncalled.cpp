#include "core/model/contacts/hydrogens_uncalled.hpp"

#include "core/model/contacts/hydrogen_groups.hpp"

namespace ket {

int BondOrderSum(const BondList& bonds) {
  int sum = 0;
  for (int k = 1; k <= BondCount(bonds); ++k) sum += BondOrderValue(bonds(k).order);
  return sum;
}

}  // namespace ket
