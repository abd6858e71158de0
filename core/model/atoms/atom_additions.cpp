#include "core/model/atoms/atom_additions.hpp"

#include <array>
#include <span>

#include "core/model/atoms/atom_labels.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_list_ops.hpp"

namespace ket {

void AppendAtomWithBonds(AtomArray& atoms, const ATOM_TYPE& atom, BondList* bonds, const BondList* newBonds) {
  const int n = AtomCount(atoms);
  ResizeAtomArray(atoms, n + 1);
  atoms(n + 1) = atom;
  if (bonds && newBonds) AppendBonds(*bonds, *newBonds, 0);
}

void LabelNewAtom(int index, AtomArray& atoms, int species, const ElementList& elements) {
  ATOM_TYPE& atom = atoms(index);
  atom.spcode = kSpeciesCodeStep * species;
  atom.elem = species >= 1 && species <= AllocatedExtent(elements) ? elements(species).TableIndex : 0;
  // Numbering the one atom as a relabelled atom continues after the numbers the others bear.
  const std::array<int, 1> only = {index};
  RelabelAtoms(atoms, std::span<const int>(only));
}

}  // namespace ket
