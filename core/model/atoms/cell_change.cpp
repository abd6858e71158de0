#include "core/model/atoms/cell_change.hpp"

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

void ChangeAtomsCell(AtomArray& atoms, std::span<const float, 6> oldCell, std::span<const float, 6> newCell) {
  TransformAtomCoords(atoms, OrthMatrixCz(oldCell));
  TransformAtomCoords(atoms, FractMatrixCz(newCell));
}

}  // namespace ket
