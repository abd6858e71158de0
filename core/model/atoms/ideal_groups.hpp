// Regular coordination groups that the viewer adds to a model: a tetrahedron, an octahedron or a
// square plane of vertices at distance d from a centre. Each group is built in Cartesian
// coordinates about the origin, then, when asked, multiplied by a matrix (the caller's
// fractionalisation matrix) and shifted by a vector (the fractional position of the centre).
//
// The group has a centre atom first unless the caller names an existing centre (centre given and
// withCentre false): then it is the vertices only, and the bonds name that centre index.
#pragma once

#include <optional>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Bonds as one integer array: element 1 the number k of bonds, then k triples (first atom,
// second atom, bond order); 3k + 1 elements.
using BondTripleList = Array<int>;

// The builders replace atoms by the group. triples, when given, receives a centre-vertex bond of
// order 1 per vertex (grown to 3k + 1 elements when shorter); bonds (tetrahedron only) the same
// bonds as records.
void BuildTetrahedron(AtomArray& atoms, float distance, BondTripleList* triples = nullptr, BondList* bonds = nullptr,
                      const Matrix33* matrix = nullptr, const Vec3* shift = nullptr,
                      std::optional<int> centre = std::nullopt, std::optional<bool> withCentre = std::nullopt);
void BuildOctahedron(AtomArray& atoms, float distance, BondTripleList* triples = nullptr,
                     const Matrix33* matrix = nullptr, const Vec3* shift = nullptr,
                     std::optional<int> centre = std::nullopt, std::optional<bool> withCentre = std::nullopt);
void BuildSquarePlane(AtomArray& atoms, float distance, BondTripleList* triples = nullptr,
                      const Matrix33* matrix = nullptr, const Vec3* shift = nullptr,
                      std::optional<int> centre = std::nullopt, std::optional<bool> withCentre = std::nullopt);

}  // namespace ket
