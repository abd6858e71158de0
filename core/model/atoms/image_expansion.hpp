// The expanded model beside a structure model: its base atoms (one asymmetric set, fractional)
// plus symmetry images of them, with an image list that says for every atom from which base atom,
// by which operator and by which lattice translation it was made. The viewer shows it, and the
// polyhedron, contact and hydrogen-bond searches grow it by the images that bond to the atoms
// already shown. Bonds made here are (atom, atom, Cartesian distance, 0.3, 0): the order is left
// to the bond-order code whatever order's distance window matched.
#pragma once

#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// The expanded model equal to the base model: copies of atoms and bonds, the identity image list
// (released when there are no atoms).
void InitImageModel(const AtomArray& baseAtoms, const BondList& baseBonds, AtomArray& atoms, BondList& bonds,
                    ImageList& images);

// Appends to the displayed model (at least one atom, its image list one entry per atom) the
// images of the base atoms that bond to a displayed atom, with their bonds and image entries.
// An image is looked for under every operator and every lattice translation within one cell of
// those already shown; it is not made again where an atom of the same base atom already stands
// (within 0.6 A), nor farther than 4 A beyond the displayed model's extent from its centroid.
// Each image is appended once, with a bond to every displayed atom it bonds to. At most four new
// atoms per displayed atom are made. The cell gives the Cartesian frame and the metric of every
// distance measured here.
void BuildModelBonds(const AtomArray& baseAtoms, const CELL_TYPE& cell, AtomArray& atoms, ImageList& images,
                     BondList& bonds);

// The bond (proposed, partner, d, 0.3, 0) when the Cartesian distance d of the two positions lies
// inside a tabulated window of the element pair (the single-bond window first, then double and
// triple) widened by the two tolerances; a pair without a single-bond window never bonds, nor does
// an atom without an element (z outside the table). No bond is the default record (atom1 = 0).
BOND_TYPE MatchBondRange(int proposed, int partner, Position p, Position q, int z1, int z2, float lower, float upper);

// The bonds between images made by one symmetry code from two bonded base atoms, with the base
// bond's length. The output is replaced (released when no bond is made); it is left as it was
// when there are no atoms or no base bonds. At most 27 per operator and base bond are made.
void ExpandBondImages(const AtomArray& atoms, const ImageList& images, const BondList& baseBonds,
                      BondList& imageBonds);

// Appends a copy of the atoms (or of the selected ones, in selection order, with the bonds among
// them) moved by the affine operator (A x + t) and then by the lattice translation. The copies'
// image entries take the source of the atom copied, the operator number and the code of the
// operator with the lattice translation. Returns false, and changes nothing, when the lattice
// translation has no symmetry code.
bool AppendTransformedCopy(AtomArray& atoms, BondList& bonds, ImageList& images, int op, AffineOperator a,
                           const LatticeShift& lattice, std::span<const int> selection = {});

// The displacement tensor of every anisotropic image atom (beta11 > 0) turned by the rotation R of
// its operator: beta' = R beta R^T, as fractional coordinates turn by x' = R x (Grosse-Kunstleve
// and Adams, J. Appl. Cryst. 35 (2002) 477).
void TransformImageAniso(AtomArray& atoms, const ImageList& images);

// destination := source (released when the source is empty).
void CopyImageList(ImageList& destination, const ImageList& source);
// Removes the entries whose op is 0, keeping the order of the others.
void DropUnusedImageEntries(ImageList& list);

}  // namespace ket
