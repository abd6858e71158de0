// Removal of bonds from a bond list and renumbering of the atoms of the bonds that stay, as atoms
// and bonds of a model are deleted, merged or renumbered; and removal of atoms from neighbour
// lists. The remaining bonds keep their order and the list is sized exactly to them (an empty
// list ends unallocated). Within these operations an atom1 of 0 marks a bond for removal.
#pragma once

#include <optional>
#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// Removes bond k; a position outside 1..size changes nothing.
void RemoveBondAt(BondList& list, int k);
// Removes the first bond joining a and b in either order, if there is one.
void RemoveBondBetween(BondList& list, int a, int b);
// Removes the bonds whose atom1 is 0 and those at the given positions.
void PurgeBonds(BondList& list, std::span<const int> positions = {});
// For each listed bond of a generated model, removes every generated bond whose atoms have the
// same two parents (map: parent atom of each generated atom) and the first parent bond between
// those parents.
void DeleteBondsWithParent(BondList& generated, BondList& parent, const Array<int>& map,
                           std::span<const int> positions);
// Removes bond k where mask[k] is 0 (one entry per bond).
void DeleteBondsByMask(BondList& list, std::span<const int> mask);
// Removes bond k where key[k] equals value (one entry per bond).
void DeleteBondsWithKey(BondList& list, std::span<const int> key, int value);
// Removes the bonds touching an atom of deleted (no atom twice). With renumber, every remaining
// atom number a becomes a minus the number of deleted atoms below a.
void SubsetBonds(BondList& list, std::span<const int> deleted, std::optional<bool> renumber = std::nullopt);
// atom -> map(atom) for both atoms of every bond; a bond with an atom mapped to 0 goes.
void RenumberBondAtoms(BondList& list, const Array<int>& map);
// Removes the bonds joining an atom of set to one of the other atoms 1..N (N = atoms of the model).
void CutBondsLeavingSet(const AtomArray& atoms, BondList& list, std::span<const int> set);
// Drops the given atoms from every neighbour list. An entry that loses a member is closed up,
// losing its zero members too; an entry that loses none is left exactly as it was.
void CompactNeighbourLists(NeighbourLists& lists, std::span<const int> remove);

}  // namespace ket
