// The nearest atom that could accept a hydrogen bond from a given atom of a model, over every
// acceptor atom, every symmetry operator and the 27 lattice translations around the nearest cell.
// The hydrogen placement orients a hydroxyl hydrogen towards it.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// result := (u, source atom of the acceptor, distance, 0.3, 0) for the closest image that passes
// the hydrogen-bond rule with atom u (no hydrogen required, no bonding distance), and acceptor :=
// that image with all fields of its source atom and Cartesian coordinates; the first met wins on
// equal distances. An acceptor in its own position counts only when it is 5 or more bonds from u
// within one side list (neighbours and sides as BondSeparation reads them). Without a hit result
// is (0, 0, largest float, 0.3, 0) and acceptor the default atom. u must be an atom of the model.
// SharedMatrixB is set to the orthogonalisation matrix of the current cell first, so that the
// result never depends on what an earlier caller left there.
void NearestAcceptorImage(const AtomArray& atoms, int u, BOND_TYPE& result, ATOM_TYPE& acceptor,
                          const NeighbourLists& neighbours, const NeighbourLists& sides, int side_count);

}  // namespace ket
