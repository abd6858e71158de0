#include "core/model/atoms/ideal_groups.hpp"

#include <span>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/model/atoms/atom_coordinates.hpp"

namespace ket {
namespace {

// The group from its vertices (in the order given) and the caller's options.
void BuildGroup(AtomArray& atoms, std::span<const Vec3> vertices, BondTripleList* triples, BondList* bonds,
                const Matrix33* matrix, const Vec3* shift, std::optional<int> centre,
                std::optional<bool> withCentre) {
  const int k = static_cast<int>(vertices.size());
  const bool hasCentre = !(centre && withCentre && !*withCentre);
  const int c = hasCentre ? 1 : *centre;
  const int first = hasCentre ? 2 : 1;
  atoms = AtomArray(hasCentre ? k + 1 : k);
  for (int j = 1; j <= k; ++j) {
    const Vec3& v = vertices[static_cast<std::size_t>(j - 1)];
    for (int i = 0; i < 3; ++i) atoms(first + j - 1).xyz[i] = v[static_cast<std::size_t>(i)];
  }
  if (triples) {
    if (!triples->allocated() || triples->size() < 3 * k + 1) ResizeArray4(*triples, 3 * k + 1);
    (*triples)(1) = k;
    for (int j = 1; j <= k; ++j) {
      (*triples)(3 * j - 1) = c;
      (*triples)(3 * j) = first + j - 1;
      (*triples)(3 * j + 1) = 1;
    }
  }
  if (bonds) {
    ResizeBondArray(*bonds, k, false);
    for (int j = 1; j <= k; ++j) {
      (*bonds)(j) = BOND_TYPE{};
      (*bonds)(j).atom1 = c;
      (*bonds)(j).atom2 = first + j - 1;
    }
  }
  if (matrix) TransformAtomCoords(atoms, *matrix);
  if (shift) ShiftAtoms(atoms, *shift);
}

}  // namespace

// Vertex constants of the regular tetrahedron with one vertex on +z: 2 sqrt(2)/3, sqrt(2)/3,
// 1/3 and 2 sqrt(2/3) (the edge over the centre-vertex distance).
void BuildTetrahedron(AtomArray& atoms, float distance, BondTripleList* triples, BondList* bonds,
                      const Matrix33* matrix, const Vec3* shift, std::optional<int> centre,
                      std::optional<bool> withCentre) {
  const float d = distance;
  const float half = 0.5f * 1.6329932f * d;
  const std::vector<Vec3> vertices = {{0.94280905f * d, 0.0f, -0.33333334f * d},
                                      {-0.47140452f * d, half, -0.33333334f * d},
                                      {-0.47140452f * d, -half, -0.33333334f * d},
                                      {0.0f, 0.0f, d}};
  BuildGroup(atoms, vertices, triples, bonds, matrix, shift, centre, withCentre);
}

void BuildOctahedron(AtomArray& atoms, float distance, BondTripleList* triples, const Matrix33* matrix,
                     const Vec3* shift, std::optional<int> centre, std::optional<bool> withCentre) {
  const float d = distance;
  const std::vector<Vec3> vertices = {{d, 0.0f, 0.0f},  {0.0f, d, 0.0f},  {0.0f, 0.0f, d},
                                      {-d, 0.0f, 0.0f}, {0.0f, -d, 0.0f}, {0.0f, 0.0f, -d}};
  BuildGroup(atoms, vertices, triples, nullptr, matrix, shift, centre, withCentre);
}

void BuildSquarePlane(AtomArray& atoms, float distance, BondTripleList* triples, const Matrix33* matrix,
                      const Vec3* shift, std::optional<int> centre, std::optional<bool> withCentre) {
  const float d = distance;
  const std::vector<Vec3> vertices = {{d, 0.0f, 0.0f}, {0.0f, d, 0.0f}, {-d, 0.0f, 0.0f}, {0.0f, -d, 0.0f}};
  BuildGroup(atoms, vertices, triples, nullptr, matrix, shift, centre, withCentre);
}

}  // namespace ket
