#include "core/model/geometry/bonded_neighbours.hpp"

#include <utility>

namespace ket {

Array<int, 2> BondedNeighbourTable;

namespace {

// Insertion that keeps the column sorted: walking the stored neighbours, every entry not below the
// carried value swaps with it, and what is carried at the end goes into the new last row.
void InsertNeighbour(int atom, int neighbour) {
  BondedNeighbourTable(1, atom) = atom;
  const int count = ++BondedNeighbourTable(2, atom);
  int carried = neighbour;
  for (int row = 3; row < count + 2; ++row) {
    if (BondedNeighbourTable(row, atom) >= carried) std::swap(BondedNeighbourTable(row, atom), carried);
  }
  BondedNeighbourTable(count + 2, atom) = carried;
}

}  // namespace

void BuildBondedNeighbourTable(int& /*group*/) {
  const long atoms = AtomCapacity > WorkingAtomCount ? AtomCapacity : WorkingAtomCount;
  if (!BondedNeighbourTable.allocated() || BondedNeighbourTable.size(2) < atoms) {
    BondedNeighbourTable.allocate(kBondedNeighbourRows, atoms);
  }
  BondedNeighbourTable.fill(0);
  if (!WorkingBondList.allocated() || WorkingBondList.size() < 1) return;
  const int n = WorkingBondList(1);
  for (int k = 1; k <= n && 3 * k + 1 <= WorkingBondList.size(); ++k) {
    const int a = WorkingBondList(3 * k - 1);
    const int b = WorkingBondList(3 * k);
    if (WorkingBondList(3 * k + 1) < 0) continue;
    if (a < 1 || b < 1 || a > atoms || b > atoms) continue;
    if (BondedNeighbourTable(2, a) >= kMaxBondedNeighbours || BondedNeighbourTable(2, b) >= kMaxBondedNeighbours) continue;
    InsertNeighbour(a, b);
    InsertNeighbour(b, a);
  }
}

void ResetBondedNeighbourTable() { BondedNeighbourTable.deallocate(); }

}  // namespace ket
