// Atoms within a sphere about one atom of a model, among the atoms as they are or among all their
// symmetry images under the current space group. Positions are fractional; distances (Angstrom)
// go through CurrentMetricTensor. Each hit is an atom, its distance and the symmetry code of the
// image that was hit; hits come back sorted by distance.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/geometry.hpp"

namespace ket {

// The atoms as they are, every other atom with code 1555.
constexpr int kSphereAtoms = 1;
// Every image R x + T + t, t within one cell of the image moved next to the centre; an atom may be
// hit once per image.
constexpr int kSphereAllImages = 2;
// Per atom its nearest image inside the sphere, t within -2..2 of R x + T.
constexpr int kSphereNearestImages = 3;

// count receives the number of hits; the three outputs are given together or not at all (modes
// kSphereAtoms and kSphereNearestImages need them) and hold count hits. The centre's own identity
// image is never a hit. An image whose translation has no symmetry code is not looked at. When
// nothing is found the outputs keep one element per atom whose values mean nothing. Another mode
// finds nothing.
void FindAtomsInSphere(const AtomArray& atoms, int centre, float radius, int mode, int& count,
                       Array<int>* indices = nullptr, Array<float>* distances = nullptr, Array<int>* codes = nullptr);

// A default atom at R(k) p + T(k).
ATOM_TYPE SymmetryImageAtom(int k, Position p);

}  // namespace ket
