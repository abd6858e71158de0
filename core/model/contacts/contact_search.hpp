// Growing a structure model by the symmetry images of its own fragments that touch it. Every
// fragment is tried under every operator of the current space group and the 27 lattice
// translations around the one that brings its centroid nearest the model (or the chosen atom);
// an image is kept when it is covalently bonded to the model (a link), hydrogen-bonded to it or
// in short contact with it, by the rules of hbond_rules.hpp. A molecular fragment (one with
// carbon and a small inorganic part) is added whole; an extended one (a network, a polymer, an
// ionic cluster) only with the atoms that carry a link, since it continues into its images
// anyway. The viewer grows polymeric models this way by their links alone, and the hydrogen-bond
// and contact listings and the hydrogen placement start from it.
#pragma once

#include <optional>

#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Around what a search looks: the whole model, or one atom of the grown model.
struct ContactSearchMode {
  int mode = 1;
  int atom = 0;  // the grown-model atom of mode kContactSearchAroundAtom
};
constexpr int kContactSearchWholeModel = 1;
constexpr int kContactSearchAroundAtom = 2;

// Extends the grown model (atoms, bonds, one image entry per atom) by the images of the model's
// fragments that link to, hydrogen-bond with or touch it. keep_grown false starts the grown model
// afresh as the model itself with identity entries. Links go to the grown bonds; the requested
// lists receive (image atom, grown atom, distance, 0.3, 0), emptied first unless reset_lists is
// false. Outside mode kContactSearchAroundAtom an image whose code some atom already carries is
// not made again; an image whose atoms all coincide with atoms of the same source (within 0.6 A)
// is not added, and one that partly coincides keeps only its new atoms that are still linked,
// without hydrogen bonds or contacts. Bonds between the new images are added at the end. An
// empty model empties the grown atoms and leaves the lists alone; so does a mode atom outside the
// grown model.
void SearchContacts(const AtomArray& model, AtomArray& grown, const BondList& model_bonds, BondList& grown_bonds,
                    ImageList& origins, const CELL_TYPE& cell, std::optional<bool> find_hbonds, BondList* hbonds,
                    std::optional<bool> find_contacts, BondList* contacts, bool keep_grown, ContactSearchMode mode,
                    std::optional<bool> reset_lists = std::nullopt);

// For every image atom its keep index: its own position, or 0 when it coincides with a grown atom
// of the same source atom (distance d . G d below 0.6 A, G the metric tensor); count is the number
// that coincide. Positions are fractional.
void MarkCoincidentImageAtoms(const AtomArray& image, const ImageList& image_origins, const AtomArray& grown,
                              const ImageList& grown_origins, const Matrix33& metric, Array<int>& keep, int& count);

}  // namespace ket
