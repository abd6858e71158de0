// Small idealised fragments added to a structure model by the viewer's model building: a
// tetrahedron, an octahedron or a square plane around a centre, or isolated atoms at random
// positions, completed as an import completes its atoms. The viewer's model-building dialog will
// call it; nothing in the core does.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Fragment kinds.
namespace fragment_kind {
constexpr int kTetrahedron = 1;
constexpr int kOctahedron = 2;
constexpr int kSquarePlane = 3;
constexpr int kIsolatedAtoms = 4;
}  // namespace fragment_kind

// Fragment modes.
constexpr int kFragmentReplace = 0;
constexpr int kFragmentAdd = 1;

// Builds the fragment in the model. centre: the index of an existing atom at the centre, 0 for a
// new centre atom at a random position (polyhedra). first: the species of the centre (polyhedra)
// or of the isolated atoms; second: the species of the vertices, or the number of isolated
// atoms. A species is a species number of the cell content or the negated atomic number of an
// element that then joins the cell content. mode kFragmentAdd appends the fragment and its
// centre-vertex bonds; kFragmentReplace makes the fragment the whole model. distance: centre to
// vertex, Angstrom.
void BuildFragmentInModel(AtomArray& atoms, BondList& bonds, int kind, int centre, int first, int second, int mode,
                          float distance);

}  // namespace ket
