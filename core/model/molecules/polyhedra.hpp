// Coordination polyhedra of the viewer's displayed model: a tetrahedron around every atom with
// four bonded neighbours and an octahedron around every atom with six, when the angles at the
// atom fit a coordination shape and the atom can be a coordination centre (a metal, or a
// non-metal with at least one non-metal neighbour). The drawing code reads the polyhedron vector
// directly as consecutive records of 27 four-byte integers, so the record layout is fixed.
//
// Atom indices in a record refer to the displayed atom array that BuildPolyhedra was given;
// after displayed atoms are removed, DropPolyhedraOfRemovedAtoms brings the vector in line
// through the removal's old-to-new map.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/molecules/polyhedron_subsets.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

constexpr int kMaxPolyhedronFaces = 8;

struct POLYHEDRON_TYPE {
  std::int32_t nvert = 0;  // 4 tetrahedron, 6 octahedron
  std::int32_t cent = 0;   // centre atom
  std::int32_t faces[3 * kMaxPolyhedronFaces] = {};  // face after face, three vertex atoms each
  std::int32_t spare = 0;  // never set or read

  // Vertex v (1..3) of face f (1..8).
  std::int32_t& Face(int f, int v) { return faces[3 * (f - 1) + (v - 1)]; }
  std::int32_t Face(int f, int v) const { return faces[3 * (f - 1) + (v - 1)]; }

  friend bool operator==(const POLYHEDRON_TYPE&, const POLYHEDRON_TYPE&) = default;
};
static_assert(sizeof(POLYHEDRON_TYPE) == 27 * 4 && std::is_standard_layout_v<POLYHEDRON_TYPE>,
              "the drawing code reads a record as 27 consecutive integers");

// Growable, lower bound 1; unallocated counts as empty.
using PolyhedronVector = Array<POLYHEDRON_TYPE>;

// Grows the displayed model (atoms, bonds, image list; made a copy of the base model first
// unless keepModel) by the symmetry images that bond to it, finds its polyhedra and removes
// again every added image that is neither a centre nor a vertex. Without a polyhedron the
// displayed model is cut back to what it was before the images were added. Positions fractional.
void BuildPolyhedra(const AtomArray& baseAtoms, const BondList& baseBonds, const CELL_TYPE& cell, AtomArray& atoms,
                    BondList& bonds, ImageList& images, PolyhedronVector& polyhedra, int& count, bool keepModel);
// The tetrahedra and octahedra of the atoms (fractional), in the order of their centres.
void FindPolyhedra(const AtomArray& atoms, const BondList& bonds, const CELL_TYPE& cell, PolyhedronVector& polyhedra,
                   int& count);

int PolyhedronCount(const PolyhedronVector& polyhedra);
// Meaningful faces of a record: 4 for 4 vertices, 8 for 6, otherwise 0.
int PolyhedronFaceCount(int nvert);
// n = 0 releases; keep (default true) keeps the first min(n, old) records; without keep the
// contents are lost when the size changes. New records are zero.
void ResizePolyhedronVector(PolyhedronVector& polyhedra, int n, std::optional<bool> keep = std::nullopt);
void ResizePolyhedronVectorKeep(PolyhedronVector& polyhedra, int n);
void FreePolyhedra(PolyhedronVector& polyhedra);
void CopyPolyhedra(PolyhedronVector& destination, const PolyhedronVector& source);
// Removes the records at the listed positions; the others keep their order.
void DeletePolyhedra(PolyhedronVector& polyhedra, std::span<const int> positions);
// map(a): the new index of old atom a, 0 when it was removed. Records naming a removed atom go,
// the atoms of the others are renumbered.
void DropPolyhedraOfRemovedAtoms(PolyhedronVector& polyhedra, const Array<int>& map);
// Whether the atom is the centre or a face vertex of some record.
bool AtomInAnyPolyhedron(const PolyhedronVector& polyhedra, int atom);
// positions(1..count): the records naming the atom, in vector order (positions is replaced).
void PolyhedraOfAtom(const PolyhedronVector& polyhedra, int atom, Array<int>& positions, int& count);
// The centre test of the search: flag 1 or more when the angles at the centre (Cartesian atoms)
// do not fit its coordination, or the centre is a non-metal with only metal neighbours; 0 when
// it is accepted.
void PolyhedronCentreRejected(int centre, const NEIGHBOUR_TYPE& neighbours, const AtomArray& cartesian, int& flag);

// Lists every record with its centre's label and base atom, then the first record of every
// base atom.
void ListPolyhedra(int unit, const PolyhedronVector& polyhedra, const AtomArray& atoms, const ImageList& images);

}  // namespace ket
