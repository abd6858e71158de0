// Every torsion angle defined by the bonds of a model, for the torsion tables of the structure
// writers, the model summary and the viewer.
#pragma once

#include <optional>

#include "core/blocks/atom_basic.hpp"
#include "core/model/angle_lists.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// For each bond a-b (atom1, atom2) in list order whose atoms both have more than one neighbour:
// every torsion i-a-b-l with i a neighbour of a other than b and l a neighbour of b other than
// a, in neighbour-list order with l running fastest. Each central bond is taken once, in its own
// direction; in a three-membered ring i and l may be the same atom (angle 0). Angles in degrees
// from the Cartesian positions: the atoms' fractional xyz through the orthogonalisation matrix of
// CurrentCell, or xyz as it is when cartesian is true. Without bonds the list is not touched;
// otherwise it ends with exactly the torsions found. Bonds naming an atom outside the array are
// passed over.
void BuildTorsionList(const BondList& bonds, const AtomArray& atoms, TorsionList& torsions,
                      std::optional<bool> cartesian = std::nullopt);

}  // namespace ket
