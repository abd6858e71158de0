// Entries of the hydrogen placement that nothing calls yet.
#pragma once

#include "core/model/bond_records.hpp"

namespace ket {

// Sum of the bond-order values (BondOrderValue) of all records; 0 for an empty list. For a
// valence check of a whole fragment.
int BondOrderSum(const BondList& bonds);

}  // namespace ket
