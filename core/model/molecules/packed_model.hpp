// The packed display model: the copy of a structure model that the viewer draws with symmetry
// packing on. Every molecular fragment is repeated by every operator of the current space group
// and by the lattice translations that bring it into a box around the unit cell; images that
// would repeat atoms already placed are dropped, the fragment's bonds travel with its images,
// bonds between neighbouring images are added, and one image entry per packed atom says from
// which model atom, operator and translation it came.
#pragma once

#include <span>

#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// How an image that reaches beyond the box is treated.
constexpr int kBoxDropAtoms = 1;          // its atoms outside the box are dropped, the rest kept
constexpr int kBoxDropByCentroid = 2;     // dropped when its centroid is outside
constexpr int kBoxDropWhenAllOutside = 3; // dropped when every atom is outside
constexpr int kBoxDropWhenAnyOutside = 4; // dropped when any atom is outside

// At this many model atoms and more the model is one fragment and no bonds between images are
// searched; above kPackDuplicateCheckLimit atoms no image atom counts as a duplicate.
constexpr int kPackSingleFragmentAtoms = 300;
constexpr int kPackDuplicateCheckLimit = 600;

// Replaces packed, packedBonds and origins by the packing of atoms (fractional) and bonds in
// CurrentCell and the current space group. range (cell units, per axis) widens the box
// -r .. 1 + r; boxRule is one of the kBox... rules (any other value keeps every image). An image
// atom is a duplicate when an atom of the same model atom already packed lies within 0.3 A (no
// lattice reduction); an image whose atoms are all duplicates is dropped, and so is one whose
// translation has no symmetry code. Bonds between images (Cartesian, the bond-length windows
// without tolerance) are searched for pairs of images whose spheres, widened by 4 A, meet.
// Anisotropic image atoms have their tensors turned by their operator. An empty model leaves the
// outputs as they were; when every image is dropped all three outputs are empty. Sets
// SharedMatrixB to the orthogonalisation matrix of CurrentCell and leaves it so.
void PackDisplayModel(const AtomArray& atoms, AtomArray& packed, const BondList& bonds, BondList& packedBonds,
                      ImageList& origins, std::span<const float, 3> range, int boxRule);

}  // namespace ket
