#include "core/model/contacts/terminal_atom.hpp"

#include <string_view>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/model/atoms/atom_additions.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/bonds/bond_orders.hpp"
#include "core/model/contacts/hydrogen_groups.hpp"
#include "core/model/contacts/hydrogen_positions.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

namespace {

// The standard error unit, where the diagnostic record goes.

}  // namespace

void AddTerminalAtomByType(int atom, AtomArray& atoms, BondList& bonds, const CELL_TYPE& cell,
                           const ElementList& elements, int element, int order, int& status) {
  status = 0;
  AssignBondOrders(atoms, bonds);
  const int group = HydrogenGroupType(atoms, bonds, atom);
  float distance = 0.0f;
  int undefined = 0;
  BondLengthForOrder(AtomicNumberOfAtom(atoms(atom)), elements(element).AtomicNumber, order, distance, undefined);
  WriteListDirected(kErrorUnit, {std::string_view("type="), group, std::string_view("dist="), distance});
  if (undefined != 0) distance = kUntabulatedTerminalBond;
  HydrogenPlacer* place = PlacersOfGroup(group).model;
  if (place == nullptr) {
    status = 1;
    return;
  }
  NeighbourLists neighbours;
  BuildNeighbourLists(AtomCount(atoms), bonds, neighbours);
  // One output record: only the first position of the group is taken.
  AtomArray placed(1);
  BondList placedBond(1);
  int placedStatus = 0;
  place(placed, placedBond, atom, atoms, neighbours, distance, cell, false, placedStatus);
  if (placedStatus != 0) {
    status = 1;
    return;
  }
  const int n = AtomCount(atoms);
  BondList newBond(1);
  newBond(1) = BOND_TYPE{atom, n + 1, distance, 0.3f, 0};
  AppendAtomWithBonds(atoms, TransformedAtom(placed(1), cell.CellGetFractMatrix()), &bonds, &newBond);
  LabelNewAtom(n + 1, atoms, element, elements);
  SetDefaultBiso(atoms(n + 1));
  SetAtomZCode(atoms(n + 1));
}

}  // namespace ket
