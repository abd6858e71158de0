// Bond orders of a model from its geometry alone: element types, neighbour counts, bond and
// torsion angles, the flatness of rings and of three-connected centres, bond lengths against the
// bond-length table, and a fixed table of chemical groups. A fixed sequence of passes decides the
// clear cases first (bonds to hydrogen and halogens, linear ends, groups of known shape), then
// the remaining bonds by length and geometry, and last distributes single and double bonds over
// conjugated systems.
//
// Codes left in the bonds' order: 1 single, 2 double, 3 triple, 4 single bond of an alternating
// system (also every bond of a nitrogen with three neighbours, or of a sulfur, in a flat ring),
// 5 double bond of an alternating system.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/geometry.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

constexpr int kBondSingle = 1;
constexpr int kBondDouble = 2;
constexpr int kBondTriple = 3;
constexpr int kBondAlternatingSingle = 4;
constexpr int kBondAlternatingDouble = 5;
// Template slot order of a delocalised group: the group's atom nearest the centre gets a double
// bond, the others single bonds.
constexpr int kDelocalisedSlot = 20;

// A chemical group around a centre atom: its neighbour count (3 or 4) and atomic number, then per
// neighbour slot the atomic number, the bond order (1, 2 or kDelocalisedSlot) and the largest
// neighbour count allowed for the slot's atom. Slots past the neighbour count are 0.
struct GroupTemplate {
  std::int32_t neighbours = 0;
  std::int32_t centre = 0;
  std::array<std::int32_t, 4> element = {};
  std::array<std::int32_t, 4> order = {};
  std::array<std::int32_t, 4> limit = {};
};
static_assert(sizeof(GroupTemplate) == 14 * sizeof(std::int32_t), "fourteen 4-byte integers");

// The fixed group table: 1 a nitrogen with three neighbours; 2 to 6 the tries for a carbon;
// 7 and 8 for phosphorus; 9 for sulfur.
const std::array<GroupTemplate, 9>& GroupTemplates();

// Position of the bond between two atoms, from the bond list: the last bond of a pair wins, 0 for
// atoms not bonded. Kept sparse, so that protein-size models need no n x n table.
class BondIndex {
 public:
  explicit BondIndex(const BondList& bonds);
  int operator()(int a, int b) const;

 private:
  std::unordered_map<std::uint64_t, int> positions_;
};

// Sets the order of every bond of the model. The atoms are fractional in CurrentCell and only
// their positions and elements are read; nothing is done for a model without atoms or bonds.
void AssignBondOrders(const AtomArray& atoms, BondList& bonds);
// Writes the orders of the group around centre (atoms Cartesian, z their atomic numbers,
// neighbours = the centre's neighbour list) when the group fits. matched is false when the centre
// or a slot does not fit; a double bond whose length does not fit the tabulated length (0.15 A)
// ends the match at once, keeping the orders already written.
void ApplyGroupTemplate(const AtomArray& cartesian, const Array<int>& z, BondList& bonds, const NeighbourLists& lists,
                        const BondIndex& index, int centre, const IndexList& neighbours, const GroupTemplate& group,
                        bool& matched);
// A three-connected centre p and its neighbours a, b, c lie in a plane:
// |(a - p) . ((b - p) x (c - p))| <= 0.9 cubic Angstrom.
bool FourPointsCoplanar(Position p, Position a, Position b, Position c);
// The angle p1-p2-p3 is at least 170 degrees: a linear end such as a nitrile.
bool AngleIsLinear(Position p1, Position p2, Position p3);

namespace detail {
// Whether the geometry of bond k allows a multiple bond (Cartesian atoms): a single-neighbour end
// needs a flat three-connected or a 120-degree two-connected partner; otherwise some pair of
// substituents must lie within 15 degrees of the bond's plane (cis or trans).
bool MultipleBondAllowed(const AtomArray& cartesian, const BOND_TYPE& bond, const NeighbourLists& lists);
}  // namespace detail

}  // namespace ket
