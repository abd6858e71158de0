// Hydrogen bonds and short contacts that the atoms of a grown model make with one another and with
// the symmetry and lattice images of the model's own atoms; every image that takes part in such a
// pair is added to the grown model. Four searches share one procedure: with both kinds of pair
// or hydrogen bonds alone, over the whole grown model or with partners from a list of its atoms
// (the picked atom and the images just added around it). A record's last component (order) is 1
// when its second atom is an image this search added, 0 when both atoms were there before.
//
// The grown model's first atoms must be the model's atoms in model order (grown atom i is model
// atom i): the element and the hydrogens of an image are read from there. Result lists hold at
// most 4n new records (n grown atoms at the start); a full list ends the search, keeping what was
// found. Searches with a list of atoms keep the records their lists held and add behind them.
#pragma once

#include <span>

#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Both kinds of pair (hydrogen bonds when hbond_switch is set, short contacts otherwise or
// failing that) over all grown atoms; both lists restart empty. keep_grown false starts the grown
// model as the model itself.
void SearchContactsFromList(const AtomArray& model, AtomArray& grown, const BondList& model_bonds,
                            BondList& grown_bonds, ImageList& origins, BondList& contacts, BondList& hbonds,
                            int hbond_switch, int keep_grown);
// As SearchContactsFromList; with an index list only the listed grown atoms are partners, the pairs
// among grown atoms are not tested, and the lists keep their records.
void SearchContactsSubset(const AtomArray& model, AtomArray& grown, const BondList& model_bonds, BondList& grown_bonds,
                          ImageList& origins, BondList& contacts, BondList& hbonds, int hbond_switch, int keep_grown,
                          const std::span<const int>* index_list = nullptr);
// Hydrogen bonds alone, between atoms of donor or acceptor elements; with an index list as above.
void SearchHBondsSubset(const AtomArray& model, AtomArray& grown, const BondList& model_bonds, BondList& grown_bonds,
                        ImageList& origins, BondList& hbonds, int keep_grown,
                        const std::span<const int>* index_list = nullptr);
// SearchHBondsSubset over all grown atoms: the list restarts empty.
void SearchHBondsFromList(const AtomArray& model, AtomArray& grown, const BondList& model_bonds, BondList& grown_bonds,
                          ImageList& origins, BondList& hbonds, int keep_grown);

// Flag of a record whose second atom is an image added by the search.
constexpr int kAddedPartnerFlag = 1;

// Records flagged kAddedPartnerFlag whose second atom is an atom of some bond of bonds (it was
// linked into the grown model after all) lose the flag.
void ClearBondedHangingFlags(BondList& list, const BondList& bonds);

}  // namespace ket
