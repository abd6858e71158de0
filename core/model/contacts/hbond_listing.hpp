// The viewer's requests for the hydrogen bonds and the short contacts of a structure model: which
// searches run follows from the two requests, the search mode and the settings. The caller gets a
// grown model (atoms, bonds, one image entry per atom) and the two lists (records in grown-model
// atoms; a last component of 1 marks a partner image added for that record alone) to draw.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/image_expansion.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/contacts/contact_search.hpp"

namespace ket {

// Both requests: the contact search with hydrogen bonds, then, when Intramolecular is 1, the
// model's own hydrogen bonds on every copy of it. Hydrogen bonds alone: ListHBondsOnly. Contacts
// alone: FindShortContacts without hydrogen bonds. Neither: nothing changes.
void ListHBondsAndContacts(const AtomArray& model, const BondList& model_bonds, BondList& hbonds, BondList& contacts,
                           AtomArray& grown, BondList& grown_bonds, ImageList& origins, bool keep_grown,
                           ContactSearchMode mode, bool find_hbonds, bool find_contacts);

// Short contacts (and hydrogen bonds when find_hbonds is set): around one atom the model grows by
// the images linked to it and their contacts are added; for the whole model the images that touch
// it are found afresh; in other modes the grown model passed in (or the model, keep_grown false)
// is searched.
void FindShortContacts(const AtomArray& model, const BondList& model_bonds, BondList& hbonds, BondList& contacts,
                       AtomArray& grown, BondList& grown_bonds, ImageList& origins, bool keep_grown,
                       ContactSearchMode mode, bool find_hbonds);

// Hydrogen bonds alone: between symmetry images when Intermolecular is 1 (by mode, as
// FindShortContacts), otherwise none and the grown model is the model itself; then, when
// Intramolecular is 1, the model's own hydrogen bonds on every copy of it in the grown model,
// skipping pairs already listed when an image search ran.
void ListHBondsOnly(const AtomArray& model, const BondList& model_bonds, BondList& hbonds, AtomArray& grown,
                    BondList& grown_bonds, ImageList& origins, bool keep_grown, ContactSearchMode mode);

}  // namespace ket
