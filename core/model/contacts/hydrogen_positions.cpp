#include "core/model/contacts/hydrogen_positions.hpp"

#include <cmath>
#include <vector>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/contacts/hydrogen_groups.hpp"

namespace ket {

namespace {

// Radians to degrees, as the bisector constructions use it.
constexpr float kRadiansToDegrees = 57.295776f;
// Half the tetrahedral angle, about the outer bisector of a methylene group.
constexpr float kHalfTetrahedralAngle = 54.735f;
// Distance of the auxiliary point on the methylene's outer bisector.
constexpr float kBisectorPointDistance = 0.5f;
// Substituents within this many degrees of trans count as trans for the methyl torsion.
constexpr float kTransTolerance = 2.0f;

enum class Group { Acetylenic, Aromatic, Methine, Methylene, Methyl };

struct GroupShape {
  int neighbours;
  int hydrogens;
};

GroupShape ShapeOf(Group group) {
  switch (group) {
    case Group::Acetylenic:
      return {1, 1};
    case Group::Aromatic:
      return {2, 1};
    case Group::Methine:
      return {3, 1};
    case Group::Methylene:
      return {2, 2};
    case Group::Methyl:
      return {1, 3};
  }
  return {0, 0};
}

// Cartesian positions of the list's atoms, converted from fractional ones on demand.
class CartesianView {
 public:
  CartesianView(const AtomArray& atoms, const CELL_TYPE& cell, bool cartesian)
      : atoms_(atoms), orth_(cell.CellGetOrthMatrix()), cartesian_(cartesian) {}
  Vec3 operator()(int i) const {
    if (cartesian_) return {atoms_(i).xyz[0], atoms_(i).xyz[1], atoms_(i).xyz[2]};
    const ATOM_TYPE c = TransformedAtom(atoms_(i), orth_);
    return {c.xyz[0], c.xyz[1], c.xyz[2]};
  }

 private:
  const AtomArray& atoms_;
  Matrix33 orth_;
  bool cartesian_;
};

// Angle of the outer bisector at P: half of what the angle A1-P-A2 leaves of a full turn.
float OuterBisectorAngle(const Vec3& a1, const Vec3& p, const Vec3& a2) {
  const float theta = CartAngle(a1, p, a2) * kRadiansToDegrees;
  return (360.0f - theta) / 2.0f;
}

// Reference and construction torsion of a methyl group on P bonded to A: the first H staggered
// against A's other substituents (trans to B1 when there is one, else between B1 and B2), or
// trans to the fixed reference point when A has no other neighbour.
void MethylReference(int atom, int a, const NeighbourLists& neighbours, const CartesianView& at, Vec3& reference,
                     float& torsion) {
  reference = ReferencePoint;
  torsion = 180.0f;
  std::vector<int> others;
  const NEIGHBOUR_TYPE& around = neighbours(a);
  for (int k = 1; k <= around.count && others.size() < 2; ++k) {
    if (around.atoms(k) != atom) others.push_back(around.atoms(k));
  }
  if (others.empty()) return;
  reference = at(others[0]);
  if (others.size() == 1) return;
  const float t = TorsionAngle(at(others[0]), at(a), at(atom), at(others[1]));
  torsion = StaggeredTorsion(t);
}

// The positions of the group's hydrogens, at most room of them; false when P does not suit.
bool GroupPositions(Group group, int atom, const NeighbourLists& neighbours, float d, const CartesianView& at,
                    int room, std::vector<Vec3>& h) {
  const NEIGHBOUR_TYPE& own = neighbours(atom);
  if (own.count != ShapeOf(group).neighbours) return false;
  const Vec3 p = at(atom);
  const Vec3 a1 = at(own.atoms(1));
  switch (group) {
    case Group::Acetylenic:
      h.push_back(BeyondAlongLine(p, a1, d));
      break;
    case Group::Aromatic: {
      const Vec3 a2 = at(own.atoms(2));
      h.push_back(FromInternal(d, OuterBisectorAngle(a1, p, a2), 180.0f, p, a1, a2));
      break;
    }
    case Group::Methine: {
      const Vec3 a2 = at(own.atoms(2));
      const Vec3 a3 = at(own.atoms(3));
      const std::array<float, 4> plane = PlaneFromThreePoints(a1, a2, a3);
      if (std::fabs(plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3]) <= kPlanarMethineDistance) {
        return false;
      }
      Vec3 g{};
      for (int k = 0; k < 3; ++k) g[k] = (a1[k] + a2[k] + a3[k]) / 3.0f;
      h.push_back(BeyondAlongLine(p, g, d));
      break;
    }
    case Group::Methylene: {
      const Vec3 a2 = at(own.atoms(2));
      const Vec3 bisector = FromInternal(kBisectorPointDistance, OuterBisectorAngle(a1, p, a2), 180.0f, p, a1, a2);
      h.push_back(FromInternal(d, kHalfTetrahedralAngle, 90.0f, p, bisector, a2));
      if (room >= 2) h.push_back(FromInternal(d, kHalfTetrahedralAngle, -90.0f, p, bisector, a2));
      break;
    }
    case Group::Methyl: {
      Vec3 reference{};
      float torsion = 0.0f;
      MethylReference(atom, own.atoms(1), neighbours, at, reference, torsion);
      h.push_back(FromInternal(d, kTetrahedralAngle, torsion, p, a1, reference));
      if (room >= 2) h.push_back(FromInternal(d, kTetrahedralAngle, 120.0f, p, a1, h[0]));
      if (room >= 3) h.push_back(FromInternal(d, kTetrahedralAngle, -120.0f, p, a1, h[0]));
      break;
    }
  }
  return true;
}

// Writes the placed hydrogens and their bonds into outputs of size records, every record reset
// to its default first.
void PlaceGroup(Group group, int records, AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool cartesian,
                int& status) {
  ResizeAtomArray(hydrogens, records, false);
  ResizeBondArray(bonds, records, false);
  for (int j = 1; j <= records; ++j) {
    hydrogens(j) = ATOM_TYPE{};
    bonds(j) = BOND_TYPE{};
  }
  std::vector<Vec3> h;
  if (!GroupPositions(group, atom, neighbours, distance, CartesianView(atoms, cell, cartesian), records, h)) {
    status = 1;
    return;
  }
  const int n = AtomCount(atoms);
  for (std::size_t k = 0; k < h.size(); ++k) {
    const int j = static_cast<int>(k) + 1;
    for (int c = 0; c < 3; ++c) hydrogens(j).xyz[c] = h[k][static_cast<std::size_t>(c)];
    bonds(j) = BOND_TYPE{atom, n + j, distance, 0.3f, 0};
  }
  status = 0;
}

// Cartesian family: the whole group, on a Cartesian list.
void PlaceWholeGroup(Group group, AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                     const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, int& status) {
  PlaceGroup(group, ShapeOf(group).hydrogens, hydrogens, bonds, atom, atoms, neighbours, distance, cell, true, status);
}

// Model family: as many hydrogens as the output list has records, at least one.
void PlaceInModel(Group group, AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                  const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool cartesian,
                  int& status) {
  int records = AtomCount(hydrogens);
  if (records < 1) records = 1;
  PlaceGroup(group, records, hydrogens, bonds, atom, atoms, neighbours, distance, cell, cartesian, status);
}

}  // namespace

Vec3 FromInternal(float d, float angle, float torsion, Position a, Position b, Position c) {
  const std::array<float, 3> internal = {d, angle, torsion};
  Vec3 p{};
  PlaceAtomFromInternal(internal, p, a, b, c);
  return p;
}

float StaggeredTorsion(float t) { return std::fabs(std::fabs(t) - 180.0f) < kTransTolerance ? t : t / 2.0f; }

Vec3 BeyondAlongLine(Position p, Position g, float d) {
  const float length = CartDistance(g, p);
  Vec3 h{};
  for (int k = 0; k < 3; ++k) h[k] = p[k] - (g[k] - p[k]) * d / length;
  return h;
}

void PlaceAcetylenicH(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                      const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool, int& status) {
  PlaceWholeGroup(Group::Acetylenic, hydrogens, bonds, atom, atoms, neighbours, distance, cell, status);
}

void PlaceAromaticH(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                    const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool, int& status) {
  PlaceWholeGroup(Group::Aromatic, hydrogens, bonds, atom, atoms, neighbours, distance, cell, status);
}

void PlaceMethineH(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                   const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool, int& status) {
  PlaceWholeGroup(Group::Methine, hydrogens, bonds, atom, atoms, neighbours, distance, cell, status);
}

void PlaceMethyleneH(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                     const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool, int& status) {
  PlaceWholeGroup(Group::Methylene, hydrogens, bonds, atom, atoms, neighbours, distance, cell, status);
}

void PlaceMethylH(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                  const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool, int& status) {
  PlaceWholeGroup(Group::Methyl, hydrogens, bonds, atom, atoms, neighbours, distance, cell, status);
}

void PlaceAcetylenicHInModel(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                             const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool cartesian,
                             int& status) {
  PlaceInModel(Group::Acetylenic, hydrogens, bonds, atom, atoms, neighbours, distance, cell, cartesian, status);
}

void PlaceAromaticHInModel(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                           const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool cartesian,
                           int& status) {
  PlaceInModel(Group::Aromatic, hydrogens, bonds, atom, atoms, neighbours, distance, cell, cartesian, status);
}

void PlaceMethineHInModel(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                          const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool cartesian,
                          int& status) {
  PlaceInModel(Group::Methine, hydrogens, bonds, atom, atoms, neighbours, distance, cell, cartesian, status);
}

void PlaceMethyleneHInModel(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                            const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool cartesian,
                            int& status) {
  PlaceInModel(Group::Methylene, hydrogens, bonds, atom, atoms, neighbours, distance, cell, cartesian, status);
}

void PlaceMethylHInModel(AtomArray& hydrogens, BondList& bonds, int atom, const AtomArray& atoms,
                         const NeighbourLists& neighbours, float distance, const CELL_TYPE& cell, bool cartesian,
                         int& status) {
  PlaceInModel(Group::Methyl, hydrogens, bonds, atom, atoms, neighbours, distance, cell, cartesian, status);
}

GroupPlacers PlacersOfGroup(int group) {
  switch (group) {
    case kHydrogenGroupMethyl:
      return {&PlaceMethylH, &PlaceMethylHInModel};
    case kHydrogenGroupMethylene:
      return {&PlaceMethyleneH, &PlaceMethyleneHInModel};
    case kHydrogenGroupMethine:
      return {&PlaceMethineH, &PlaceMethineHInModel};
    case kHydrogenGroupAcetylenic:
      return {&PlaceAcetylenicH, &PlaceAcetylenicHInModel};
    case kHydrogenGroupAromatic:
      return {&PlaceAromaticH, &PlaceAromaticHInModel};
    default:
      return {};
  }
}

}  // namespace ket
