// Single and double bonds over conjugated systems. Bond-order assignment marks the bonds that may
// be multiple bonds of a conjugated system with the candidate code; here every candidate becomes
// a single or a double bond, so that within each connected set of candidates double bonds
// alternate with single ones and no atom gets two double bonds. Of the distributions tried the
// one with the highest score is kept: 8 for every C=C, 6 for every C=N.
#pragma once

#include "core/base/arrays.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// Working order codes of the alternation.
constexpr int kCandidateBond = -20;
constexpr int kAlternatingSingle = 10;
constexpr int kAlternatingDouble = 20;

// Every bond of order kCandidateBond becomes kAlternatingSingle or kAlternatingDouble; other bonds
// keep their orders. atomic_numbers(1..n_atoms), 0 for a peak; bonds 1..n_bonds are read. A set
// of candidates with no alternating distribution (an odd ring) still gets one, with a second
// single bond where no double bond fits.
void ResolveAlternatingBonds(BondList& bonds, const Array<int>& atomic_numbers, int n_atoms, int n_bonds);
// Spreads single and double bonds from candidate bond start, scanning forward: a candidate that
// shares an atom with the bond it is reached from becomes double when neither of its atoms has a
// double bond yet (state 2), single otherwise, and the spread goes on from it depth first before
// the scan goes on. adjacent(k) lists the candidates sharing an atom with candidate k, in
// increasing position (CandidateAdjacency). state is per atom (1 or 2), visited per candidate (1
// once reached).
void StartAlternation(BondList& candidates, const NeighbourLists& adjacent, int start, Array<int>& state,
                      Array<int>& visited);
// The same spread, scanning backward when backward is set.
void PropagateAlternation(BondList& candidates, const NeighbourLists& adjacent, int start, Array<int>& state,
                          Array<int>& visited, bool backward);
// For every candidate bond the other candidates that share an atom with it, in increasing
// position; n_atoms bounds the atom numbers.
void CandidateAdjacency(const BondList& candidates, int n_atoms, NeighbourLists& adjacent);

namespace detail {
// 8 for a double bond (kAlternatingDouble) between two carbons, 6 for one between a carbon and a
// nitrogen, 0 for any other bond.
int ConjugatedBondScore(const BOND_TYPE& bond, const Array<int>& atomic_numbers);
}  // namespace detail

}  // namespace ket
